/*
 * Holds the store's failure and warning texts as pairs of constants, with no logic of its own. A
 * caller passes both halves of a pair to EncrypterCore::MultiLang, or to MultiLangFormat when the
 * text has placeholders, and gets one string back. Only the shared name ties the halves together,
 * so a placeholder added to or taken from one must be changed in the other too, or the two
 * languages would report different values. The literals live as long as the program, so the
 * string_view parameters can refer to them without copying.
 */
#pragma once

// The store's messages, each as a Japanese (_J) and an English (_E) text;
// {0} and {1} are filled in by MultiLangFormat.
namespace Tumbra::Encrypter::EncrypterErrorDefine {

// The "[Encrypter] " prefix is part of each text. EncrypterException promises its readers that
// beginning, so a new message has to carry it as well.
inline constexpr const char* ABundleCached_J = "[Encrypter] 追加データパッケージ「{0}」はすでにロード済みです。";
inline constexpr const char* ABundleCached_E = "[Encrypter] Additional data package「{0}」is already loaded.";
inline constexpr const char* ABundleNoCached_J = "[Encrypter] 追加データパッケージ「{0}」がロードされていません。";
inline constexpr const char* ABundleNoCached_E = "[Encrypter] The additional data package 「{0}」 has not been loaded.";
// Without a placeholder there is no value to fill in, so MultiLang is enough here.
inline constexpr const char* ABundleAlreadyCleared_J = "[Encrypter] 追加データはクリア済みです。";
inline constexpr const char* ABundleAlreadyCleared_E = "[Encrypter] Additional data has been cleared.";
inline constexpr const char* ALabelisNull_J =
    "[Encrypter] 追加データラベル「{0}」が見つかりませんでした。\n追加データパッケージをロードしていない可能性があります。";
inline constexpr const char* ALabelisNull_E =
    "[Encrypter] The additional data label「{0}」was not found. \nThe additional data package may not be loaded.";
// One value goes in: with "ui" for {0}, the English half reads "[Encrypter] Label [ui] is already
// loaded".
inline constexpr const char* BundleCached_J = "[Encrypter] パッケージ[{0}]は既にロード済みです";
inline constexpr const char* BundleCached_E = "[Encrypter] Label [{0}] is already loaded";
// Kept apart from BundleCached because the remedy differs: here the caller has to wait for the
// running load, there the bundle can be used at once.
inline constexpr const char* BundleLoading_J =
    "[Encrypter] パッケージ[{0}]はロード中です、ロードが完了してからアクセスしてください";
inline constexpr const char* BundleLoading_E =
    "[Encrypter] Package [{0}] is loading, please access after loading is complete";
// The value is a path, not a label. This text covers a file that exists but cannot be opened;
// FileNotFound covers one that is absent.
inline constexpr const char* FailedFileOpen_J =
    "[Encrypter] ファイルを開くことができませんでした、既に読み込み済みであるか他のアプリケーションがファイルを開いている可能性があります\nパス={0}";
inline constexpr const char* FailedFileOpen_E =
    "[Encrypter] Could not open file, it may have already been loaded or another application may have opened the file \npath = {0}";
inline constexpr const char* FileNotFound_J =
    "[Encrypter] ファイルが見つかりませんでした、現在選択しているビルドターゲットプラットフォーム向けにアセットバンドルをビルドしていないかファイル名モードが異なる可能性があります\nパス={0}";
inline constexpr const char* FileNotFound_E =
    "[Encrypter] File not found, the asset bundle may not have been built for the currently selected build target platform or the file name mode may be different.\nPath={0}";
inline constexpr const char* KeyisNull_J = "[Encrypter] キーデータがNullです";
inline constexpr const char* KeyisNull_E = "[Encrypter] Encrypter Key Data is Null";
// Speaks of a label the key data does not list, and points to additional data as another source.
// ALabelisNull is the counterpart for labels of additional packages.
inline constexpr const char* LabelisNull_J =
    "[Encrypter] ラベル[{0}]は登録されていません。エディタを一度確認し、必要であれば再度ビルドしてください。または追加データ読み込みでロードできる可能性があります。";
inline constexpr const char* LabelisNull_E =
    "[Encrypter] Label [{0}] is not registered. Check the editor once and build again if necessary.Or it could be loaded with additional data loading.";
// Takes two values, so it needs the longer MultiLangFormat overload. With "ui" and "icon.png", in
// that order, the bracket reads [ui/icon.png]; swapped arguments would still compile and name the
// wrong asset.
inline constexpr const char* LabelisNull2_J =
    "[Encrypter] アセット[{0}/{1}]は登録されていません。エディタを一度確認し、必要であれば再度ビルドしてください。\nもしくはまだロードされていないか、既にアンロード済みです";
inline constexpr const char* LabelisNull2_E =
    "[Encrypter] The asset [{0}/{1}] is not registered. Check the editor once and build again if necessary.\nOr it has not been loaded yet, or it has already been unloaded";
// Leaves open which of three states holds: not registered, not loaded or already unloaded. Code
// that knows the exact state has a narrower message to choose from.
inline constexpr const char* UnloadedCache_J =
    "[Encrypter] ラベル[{0}]は登録されていないかロードされていない、または既にアンロード済みです";
inline constexpr const char* UnloadedCache_E = "[Encrypter] Label [{0}] is not registered, loaded, or already unloaded";
inline constexpr const char* NotBuildABundle_J =
    "[Encrypter] 追加データパッケージ「{0}」が見つかりません。\nビルドが行われていないか、パッケージ名が一致していない可能性があります。";
inline constexpr const char* NotBuildABundle_E =
    "[Encrypter] Additional data package「{0}」not found. \nThe build may not have been performed or the package names may not match.";
inline constexpr const char* NoEncryptBundle_J =
    "[Encrypter] このパッケージは暗号化されていません。「{0}」非暗号化オプションを外して再度ビルドしてください。";
inline constexpr const char* NoEncryptBundle_E =
    "[Encrypter] This package is not encrypted.「{0}」Remove the no encrypt option and build again.";
// The order of the values matters: {0} is the manifest's name and {1} the path that was tried.
inline constexpr const char* NotFoundABundle_J =
    "[Encrypter] マニフェストファイル「{0}」が見つかりませんでした。現在選択しているビルドターゲットプラットフォーム向けにアセットバンドルをビルドしていないかファイル名モードが異なる可能性があります\nパス={1}";
inline constexpr const char* NotFoundABundle_E =
    "[Encrypter] The manifest file「{0}」was not found. It is possible that the asset bundle is not built for the currently selected build target platform or the file name mode is different. \nPath={1}";
// The two password map messages carry no value, so neither tells which label or package was looked
// up. They differ only in naming the additional map or the main one.
inline constexpr const char* NotFoundPasswordAddMap_J =
    "[Encrypter] 追加データ用パスワードマップからパスワードが見つかりませんでした、パスワードマップが古い可能性があります。再度ビルドをお試しください";
inline constexpr const char* NotFoundPasswordAddMap_E =
    "[Encrypter] The password could not be found from the additional password map, the password map may be old. Please try building again";
inline constexpr const char* NotFoundPasswordMap_J =
    "[Encrypter] パスワードマップからパスワードが見つかりませんでした、パスワードマップが古い可能性があります。再度ビルドをお試しください";
inline constexpr const char* NotFoundPasswordMap_E =
    "[Encrypter] The password could not be found from the password map, the password map may be old. Please try building again";
// The slash sits between the placeholders, so the values are passed without one of their own.
inline constexpr const char* RequestExtention_J =
    "[Encrypter] アセットを相対パスで読み込む場合、拡張子が必要です\nパッケージ[{0}/{1}]";
inline constexpr const char* RequestExtention_E =
    "[Encrypter] Extensions are required when loading assets with relative paths.\nPackage[{0}/{1}]";
// A notice about a changed load mode and not about a failure: the text says that streaming from
// this folder turns into a memory load, and that a custom path elsewhere avoids it.
inline constexpr const char* WarringUseAndroid_J =
    "[Encrypter] AndroidではStreamingAssetsフォルダを参照するのはメモリロードしかできません(ストリーミングロードをしてもメモリロードになります)。カスタムパスを使用して別のフォルダからアセットバンドルをロードするとストリーミングロードが利用できます。\nパス={0}";
inline constexpr const char* WarringUseAndroid_E =
    "[Encrypter] On Android, you can only load the memory to refer to the StreamingAssets folder (even if streaming is loaded, it becomes memory load). You can use streaming loading by loading an asset bundle from another folder using a custom path.\nPath={0}";

// Messages of our own for conditions the store refuses outright.
inline constexpr const char* InvalidManifest_J =
    "[Encrypter] 追加データパッケージ「{0}」のマニフェストが読み取れません（{1}）。何も登録されていません。";
// {1} stands in parentheses inside the sentence, so a short reason without a closing full stop
// reads best.
inline constexpr const char* InvalidManifest_E =
    "[Encrypter] The manifest of the additional data package「{0}」cannot be read ({1}). Nothing was registered.";
// A label becomes part of a file path, which is why one that would lead outside the folder is
// refused by name.
inline constexpr const char* InvalidLabelPath_J =
    "[Encrypter] ラベル[{0}]はファイル名として使えません。キャッシュフォルダの外を指すことはできません";
inline constexpr const char* InvalidLabelPath_E =
    "[Encrypter] Label [{0}] cannot be used as a file name: it must not lead outside the cache folder";
// {1} comes last, on its own line, so a longer detail text can follow without breaking the
// sentence. LoadFailed is laid out the same way.
inline constexpr const char* NotABundle_J =
    "[Encrypter] ラベル[{0}]のファイルはアセットバンドルとして開けません。パスワードが違うかファイルが壊れている可能性があります\n{1}";
inline constexpr const char* NotABundle_E =
    "[Encrypter] The file of label [{0}] cannot be opened as an asset bundle. The password may be wrong or the file may be damaged\n{1}";
inline constexpr const char* LoadFailed_J = "[Encrypter] ラベル[{0}]のロードに失敗しました\n{1}";
inline constexpr const char* LoadFailed_E = "[Encrypter] Loading label [{0}] failed\n{1}";

}  // namespace Tumbra::Encrypter::EncrypterErrorDefine
