/*
 * Copies photos and movies into the user's folders under names that are still free. SaveFile picks
 * the folder by extension, adds the album, copies the source to a hidden temporary file there, and
 * then Publish renames that file to its final name. Until the rename, a reader of the folder sees
 * no file under the final name. SaveNow runs SaveFile for a list and removes the earlier results
 * when one fails. The folder overrides are the state shared between threads, guarded by one mutex.
 */
#include "engine/media/Gallery.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/media/MediaError.h"
#include "engine/media/UserDirectories.h"

namespace engine::media {
namespace {

std::mutex gFoldersMutex;
std::optional<std::filesystem::path> gPictures;
std::optional<std::filesystem::path> gVideos;

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F would be as a signed char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::string Errno(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it on scope exit, also when an exception passes. Copying is
// deleted because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1 behind, so the destructor skips it.
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Copies `source` into a new private file in `folder`; returns its name.
std::filesystem::path CopyToTemporary(const std::filesystem::path& source,
                                      const std::filesystem::path& folder) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) throw MediaError(Errno(("cannot read " + source.string()).c_str()));
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file tested is the one that gets read.
    // Folders and devices are refused.
    if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw MediaError(source.string() + " is not a regular file");
    // The temporary file is made in the destination folder because a rename cannot cross file
    // systems. mkostemp replaces the six X characters in place, so `name` holds the real name
    // afterwards.
    std::string name = (folder / ".gallery-XXXXXX").string();
    Fd out(::mkostemp(name.data(), O_CLOEXEC));  // mode 0600
    if (out.Get() < 0) throw MediaError(Errno(("cannot write into " + folder.string()).c_str()));
    // From here the temporary file exists, so each failure must unlink it before the exception
    // goes on.
    try {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw MediaError(Errno(("cannot read " + source.string()).c_str()));
            if (n == 0) break;
            // write may take less than it was given: with n = 65536 and a first write of 4096, the
            // next one starts at offset 4096 with 61440 bytes left.
            for (ssize_t done = 0; done < n;) {
                ssize_t w = ::write(out.Get(), buffer.data() + done, static_cast<std::size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) throw MediaError(Errno("cannot write the gallery file"));
                done += w;
            }
        }
        // Flushed before Publish gives the file its final name, so a write error that shows up
        // late still fails the save.
        if (::fsync(out.Get()) != 0) throw MediaError(Errno("cannot write the gallery file"));
        // Closed by hand because close can report a write error that a destructor would swallow;
        // Release keeps the destructor from closing it again.
        if (::close(out.Release()) != 0) throw MediaError(Errno("cannot write the gallery file"));
    } catch (...) {
        ::unlink(name.c_str());
        throw;
    }
    return name;
}

// Gives the temporary file the first free name: "a.png", "a (2).png", ...
std::filesystem::path Publish(const std::filesystem::path& temporary, const std::filesystem::path& folder,
                              const std::filesystem::path& wanted) {
    const std::string stem = wanted.stem().string();
    const std::string ext = wanted.extension().string();
    // With "a.png" and "a (2).png" taken, n = 1 and n = 2 fail with EEXIST and n = 3 gives "a
    // (3).png". Trying the rename itself, without asking first whether the name exists, leaves no
    // gap in which another process could take it.
    for (int n = 1; n < 10000; ++n) {
        const auto target = folder / (n == 1 ? stem + ext : fmt::format("{} ({}){}", stem, n, ext));
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a hard link fails the same way on a taken name.
            if (::link(temporary.c_str(), target.c_str()) == 0) {
                ::unlink(temporary.c_str());
                return target;
            }
            // A name taken at the link step moves on to the next number as well; another link
            // error falls through to the failure below, with errno now set by link.
            if (errno == EEXIST) continue;
        }
        // The text is built before the unlink, which could overwrite errno.
        const std::string why = Errno(("cannot save " + target.string()).c_str());
        ::unlink(temporary.c_str());
        throw MediaError(why);
    }
    ::unlink(temporary.c_str());
    throw MediaError("no free name for " + wanted.string());
}

}  // namespace

std::filesystem::path Gallery::PicturesFolder() {
    std::lock_guard lock(gFoldersMutex);
    if (gPictures) return *gPictures;
    // A relative value is ignored and the lookup goes on to the user directories.
    if (const char* env = std::getenv("MIROVA_PICTURES_DIR"); env && env[0] == '/') return env;
    return UserDirectories::Pictures();
}

std::filesystem::path Gallery::VideosFolder() {
    std::lock_guard lock(gFoldersMutex);
    if (gVideos) return *gVideos;
    if (const char* env = std::getenv("MIROVA_VIDEOS_DIR"); env && env[0] == '/') return env;
    return UserDirectories::Videos();
}

void Gallery::SetPicturesFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(gFoldersMutex);
    gPictures = std::move(folder);
}

void Gallery::SetVideosFolder(std::optional<std::filesystem::path> folder) {
    std::lock_guard lock(gFoldersMutex);
    gVideos = std::move(folder);
}

bool Gallery::IsPhoto(const std::filesystem::path& file) {
    const auto ext = LowerExtension(file);
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool Gallery::IsMovie(const std::filesystem::path& file) {
    const auto ext = LowerExtension(file);
    return ext == ".mp4" || ext == ".m4v" || ext == ".mov";
}

// SaveFile appends the name to the gallery folder, so it must stay a single path component. "a/b"
// fails on the slash and "../x" on its leading dot. The length counts bytes, not characters, and
// UTF-8 bytes from 0x80 up are accepted.
std::string Gallery::AlbumNameProblem(const std::string& name) {
    if (name.empty()) return "an album name must not be empty";
    if (name.size() > 255) return "an album name is at most 255 bytes";
    if (name == "." || name == "..") return "an album name must be a plain folder name";
    if (name.front() == '.') return "an album name must not start with a dot";
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return "an album name must be a plain folder name";
    return {};
}

std::filesystem::path Gallery::SaveFile(const std::filesystem::path& source,
                                        const std::optional<std::string>& album) {
    std::filesystem::path folder;
    // The kind comes from the file name alone; the content is not looked at.
    if (IsPhoto(source)) {
        folder = PicturesFolder();
    } else if (IsMovie(source)) {
        folder = VideosFolder();
    } else {
        throw MediaError("the gallery takes photos and movies only, not " + source.filename().string());
    }
    if (album) {
        // Checked before any folder is made, so a bad album name leaves nothing on disk.
        if (auto problem = AlbumNameProblem(*album); !problem.empty()) throw MediaError(problem);
        folder /= *album;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw MediaError("cannot make the gallery folder " + folder.string() + ": " + ec.message());
    const auto temporary = CopyToTemporary(source, folder);
    return Publish(temporary, folder, source.filename());
}

GallerySaveResult Gallery::SaveNow(const std::vector<std::filesystem::path>& files,
                                   const std::optional<std::string>& album) {
    GallerySaveResult result;
    if (files.empty()) {
        result.error = "nothing to save";
        return result;
    }
    try {
        // Files are saved in order, and a path enters the list after its save succeeded. The same
        // source listed twice gives two copies, the second under a numbered name.
        for (const auto& file : files) result.savedPaths.push_back(SaveFile(file, album));
        result.success = true;
    } catch (const std::exception& e) {
        // The file that failed has cleaned up its own temporary, so just the finished ones are
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // handler; folders made on the way stay.
        for (const auto& saved : result.savedPaths) {
            std::error_code ec;
            std::filesystem::remove(saved, ec);
        }
        result.savedPaths.clear();
        result.error = e.what();
        Log::Warning("gallery save failed: {}", result.error);
    }
    return result;
}

}  // namespace engine::media
