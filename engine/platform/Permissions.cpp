/*
 * Answers permission checks and requests from the current DeviceProfile, simulating the user's
 * reply to a dialogue. Both paths turn the name into a key first and treat an empty key as an
 * invalid name. IsGranted only reads the profile, while Request goes through Decide, which may
 * store the new answer there, and then posts the result to the main thread. A separate record,
 * guarded by its own mutex, counts the dialogues that would have appeared.
 */
#include "engine/platform/Permissions.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/DeviceProfile.h"

namespace engine {

namespace {

struct Record {
    std::mutex mutex;
    std::map<std::string, int> dialogues;
};
// Built on first use, which C++ makes safe even when several threads arrive at once.
Record& TheRecord() {
    static Record r;
    return r;
}

void NoteDialogue(const std::string& key) {
    std::lock_guard lock(TheRecord().mutex);
    ++TheRecord().dialogues[key];
}

// The SDK level from which Android asks for a permission at run time, and whether it existed
// (granted at install) before that.
struct AndroidRule {
    int runtimeSince;
    bool existedBefore;
};
// For notifications, SDK 32 gives a refusal and SDK 33 consults the profile's answer. For other
// keys, SDK 22 means granted at install and 23 consults the answer.
AndroidRule RuleFor(const std::string& key) {
    if (key == "notifications") return {33, false};
    return {23, true};
}

// Decides one request against the device, and records what the user "did" in the profile.
PermissionResult Decide(const std::string& key) {
    // Starts as Granted, so the branches below that return without setting it grant the request.
    PermissionResult result = PermissionResult::Granted;
    // The answer is read and replaced within one update, so the decision and what is remembered
    // belong to the same profile.
    DeviceProfile::UpdateCurrent([&](DeviceProfile& p) {
        if (p.platform == PlatformKind::Other) return;
        PermissionAnswer answer = p.AnswerFor(key);
        if (p.platform == PlatformKind::Android) {
            AndroidRule rule = RuleFor(key);
            if (p.androidSdkLevel < rule.runtimeSince) {
                result = rule.existedBefore ? PermissionResult::Granted : PermissionResult::Denied;
                return;
            }
            switch (answer) {
                case PermissionAnswer::Granted:
                    return;
                case PermissionAnswer::Ask:
                    NoteDialogue(key);
                    // Remembering the grant makes later checks succeed and later requests pass
                    // without another dialogue.
                    p.permissions[key] = PermissionAnswer::Granted;
                    return;
                // The answer stays Denied, so Android asks again next time: two requests count two
                // dialogues.
                case PermissionAnswer::Denied:
                    NoteDialogue(key);
                    result = PermissionResult::Denied;
                    return;
                // Refused without a dialogue, so nothing is counted.
                case PermissionAnswer::DeniedDontAskAgain:
                    result = PermissionResult::DeniedDontAskAgain;
                    return;
            }
        }
        // iOS
        switch (answer) {
            case PermissionAnswer::Granted:
                return;
            case PermissionAnswer::Ask:
                NoteDialogue(key);
                p.permissions[key] = PermissionAnswer::Granted;
                return;
            case PermissionAnswer::Denied:
                NoteDialogue(key);
                // The stored answer changes so that iOS asks only once: two requests both return
                // Denied but count one dialogue.
                p.permissions[key] = PermissionAnswer::DeniedDontAskAgain;
                result = PermissionResult::Denied;
                return;
            case PermissionAnswer::DeniedDontAskAgain:
                // Reported as plain Denied; DeniedDontAskAgain is a result only the Android branch
                // gives.
                result = PermissionResult::Denied;
                return;
        }
    });
    return result;
}

}  // namespace

const char* ToString(PermissionResult result) {
    switch (result) {
        case PermissionResult::Granted:
            return "granted";
        case PermissionResult::Denied:
            return "denied";
        case PermissionResult::DeniedDontAskAgain:
            return "denied, don't ask again";
    }
    return "denied";
}

bool Permissions::HasRuntimePermissionModel() {
    DeviceProfile p = DeviceProfile::Current();
    if (p.platform == PlatformKind::Other) return false;
    if (p.platform == PlatformKind::Android) return p.androidSdkLevel >= 23;
    return true;
}

// Shows no dialogue and changes nothing. An answer of Ask counts as not granted until a request
// has been made.
bool Permissions::IsGranted(std::string_view permission) {
    std::string key = PermissionKey(permission);
    if (key.empty()) {
        Log::Error("permission check: \"{}\" is not a permission name", permission);
        return false;
    }
    DeviceProfile p = DeviceProfile::Current();
    if (p.platform == PlatformKind::Other) return true;
    if (p.platform == PlatformKind::Android) {
        AndroidRule rule = RuleFor(key);
        // Below the runtime level the profile's stored answer is not consulted at all.
        if (p.androidSdkLevel < rule.runtimeSince) return rule.existedBefore;
    }
    return p.AnswerFor(key) == PermissionAnswer::Granted;
}

// The decision is made and stored during the call and only the callback is delayed, so IsGranted
// can already return true before done runs. An invalid name still gets its callback, with Denied,
// so no caller is left waiting.
void Permissions::Request(std::string_view permission, std::function<void(PermissionResult)> done) {
    std::string key = PermissionKey(permission);
    PermissionResult result = PermissionResult::Denied;
    if (key.empty()) {
        Log::Error("permission request: \"{}\" is not a permission name", permission);
    } else {
        result = Decide(key);
        Log::Info("permission {}: {}", key, ToString(result));
    }
    // The platform answers from its dialogue later, never inside the call.
    MainThread::Post([done = std::move(done), result] {
        // An empty callback is allowed; the request has taken effect anyway.
        if (done) done(result);
    });
}

Task<PermissionResult> Permissions::RequestAsync(std::string_view permission) {
    TaskCompletionSource<PermissionResult> source;
    // The callback keeps its own copy of the source because the local one ends with this call;
    // mutable lets it set the result on that copy.
    Request(permission, [source](PermissionResult r) mutable { source.SetResult(r); });
    return source.GetTask();
}

int Permissions::DialoguesShown(std::string_view permission) {
    std::lock_guard lock(TheRecord().mutex);
    // An empty name asks for the total over all permissions.
    if (permission.empty()) {
        int total = 0;
        for (const auto& [k, n] : TheRecord().dialogues) total += n;
        return total;
    }
    // Uses the same key as Request, so every spelling that maps to one key shares a count. A
    // permission that never asked gives 0.
    auto it = TheRecord().dialogues.find(PermissionKey(permission));
    return it == TheRecord().dialogues.end() ? 0 : it->second;
}

// Clears the counts only; answers remembered in the profile stay.
void Permissions::ResetDialogueRecord() {
    std::lock_guard lock(TheRecord().mutex);
    TheRecord().dialogues.clear();
}

}  // namespace engine
