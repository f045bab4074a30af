/*
 * Looks up the text of an error code in a table built on first use. Codes absent from the table,
 * such as Maintenance or IsNeedUpdate, get the default text.
 */
#include "app/frame/ErrorCodeMessage.h"

namespace mirova {

const std::map<ErrorCode, std::string>& ErrorCodeMessage::ErrorMessageDic() {
    static const std::map<ErrorCode, std::string> dic = {
        {ErrorCode::Ok, "エラーが発生しました。"},
        {ErrorCode::EmptyError, "エラーが発生しました。"},
        {ErrorCode::WebRequestNetworkError,
         "通信に失敗しました。\n通信環境をご確認のうえ、再度お試しください。"},
        {ErrorCode::WebRequestHttpError,
         "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。"},
        {ErrorCode::WebRequestOtherError, "エラーが発生しました。"},
        {ErrorCode::Unknown, "エラーが発生しました。"},
    };
    return dic;
}

// Uses find because the table is const and must not grow on a miss. Both outcomes refer to static
// strings, so the returned reference outlives the call.
const std::string& ErrorCodeMessage::GetValue(ErrorCode code) {
    const auto& dic = ErrorMessageDic();
    auto it = dic.find(code);
    return it == dic.end() ? DEFAULT_MESSAGE : it->second;
}

}  // namespace mirova
