#pragma once

#include <string>

namespace mirova {

// How one file download ended.
enum class DownloadFailure {
    None,        // the file is in place
    Network,     // the server was not reached, or it took too long
    HttpStatus,  // the server answered with an error status (a missing file)
    Damaged,     // the body was cut short, or it does not have the expected hash
    Local,       // ours: the file could not be written or moved into place
};

struct DownloadOutcome {
    DownloadFailure failure = DownloadFailure::None;
    int status = 0;     // the HTTP status, 0 when no answer came
    std::string error;  // what went wrong
    std::string sha1;   // of the file now in place (upper-case hex), on success

    bool Ok() const { return failure == DownloadFailure::None; }
    // A fresh attempt may well succeed: the transfer or the bytes went wrong,
    // not the address.
    bool Retryable() const { return failure == DownloadFailure::Damaged; }
};

}  // namespace mirova
