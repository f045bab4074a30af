#include "app/account/states/GoToTitle.h"

#include "app/frame/ErrorStateSender.h"
#include "app/home/HomeDataProvider.h"

namespace mirova {

void GoToTitle::OnStateBegin() {
    // The home scene opens on its default menu when the user comes back.
    HomeDataProvider::Instance().SetHomeMenuType(HomeMenuType::InstanceForDefault());
    ErrorStateSender::Instance().ToTitle();
    Transition(endState);
}

}  // namespace mirova
