// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace pm48::record {

namespace {

std::string failure(const char* what, const std::string& path, int err) {
    return std::string("cannot ") + what + " " + path + ": " + std::strerror(err);
}

// The file's first line without its line end, and whether it has one.
std::string firstLine(int fd) {
    std::string head;
    char buf[4096];
    // pread leaves the descriptor's offset alone. A failed read or an empty file gives an empty
    // line, and a first line over 4096 bytes comes back cut, so neither matches a CSV header.
    ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n > 0) head.assign(buf, static_cast<std::size_t>(n));
    head = head.substr(0, head.find('\n'));
    if (!head.empty() && head.back() == '\r') head.pop_back();
    return head;
}

// Where the file's last whole line ends: after its last line feed, or at 0.
off_t wholeLinesEnd(int fd, off_t size) {
    char buf[4096];
    // Searches backwards in blocks, so a long recording costs little more than its last row. With
    // 10000 bytes the first block is 5904 to 9999, the next 1808 to 5903.
    for (off_t end = size; end > 0;) {
        const off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = ::pread(fd, buf, static_cast<std::size_t>(end - from), from);
        if (n <= 0) return size;  // unreadable: nothing is cut
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buf[i] == '\n') return from + i + 1;
        end = from;
    }
    // No line feed anywhere: the whole content counts as one partial line.
    return 0;
}

bool headerMatches(const std::string& line, Format format) {
    if (format == Format::Csv) {
        std::string want = headerLine(format);
        // The header text ends in a two-character line end, which firstLine has already taken off
        // the line compared with it.
        return line == want.substr(0, want.size() - 2);
    }
    // JSON Lines has no header: its first row must carry the same keys in order.
    auto row = nlohmann::ordered_json::parse(line, nullptr, false);
    // With exceptions off, text that does not parse gives a value that is no object. The size test
    // also keeps the index below within kColumns.
    if (!row.is_object() || row.size() != kColumns.size()) return false;
    std::size_t i = 0;
    for (const auto& item : row.items())
        if (item.key() != kColumns[i++]) return false;
    return true;
}

}  // namespace

FileSink::~FileSink() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

FileSink::Opened FileSink::open(const std::string& path, OpenMode mode, Format format) {
    Opened result;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A device or pipe is not regular, so it is opened plainly for writing in every mode, with no
    // refusal, truncation or header test.
    const bool regular = exists && S_ISREG(st.st_mode);
    if (regular && mode == OpenMode::New) {
        result.status = Opened::Status::Exists;
        result.error = path + " already exists";
        return result;
    }
    int flags = O_WRONLY | O_CLOEXEC;
    if (!exists)
        flags |= O_CREAT | O_EXCL;  // and so never over a file made meanwhile
    else if (regular && mode == OpenMode::Replace)
        flags |= O_TRUNC;
    else if (regular && mode == OpenMode::Append)
        flags = O_RDWR | O_APPEND | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // Kept at once, since building the message may change errno.
        int err = errno;
        result.status = err == EEXIST ? Opened::Status::Exists : Opened::Status::Failed;
        result.error = err == EEXIST ? path + " already exists" : failure("open", path, err);
        return result;
    }
    bool needsHeader = true;
    if (regular && mode == OpenMode::Append) {
        off_t size = ::lseek(fd, 0, SEEK_END);
        if (size > 0) {
            if (!headerMatches(firstLine(fd), format)) {
                ::close(fd);
                result.status = Opened::Status::HeaderDiffers;
                result.error = path + " holds other columns or another format: not appending to it";
                return result;
            }
            // With 120 bytes and the last line feed at offset 99, whole is 100 and the 20 bytes
            // behind it are cut.
            const off_t whole = wholeLinesEnd(fd, size);
            if (whole < size && ::ftruncate(fd, whole) != 0) {
                const int err = errno;
                ::close(fd);
                result.status = Opened::Status::Failed;
                result.error = failure("cut the partial last row of", path, err);
                return result;
            }
            result.cutBytes = static_cast<std::size_t>(size - whole);
            needsHeader = whole == 0;  // a header cut short goes whole
        }
    }
    result.status = Opened::Status::Ok;
    // From here the sink owns the descriptor and closes it; the error returns above close it
    // themselves.
    result.sink.reset(new FileSink(fd, path, needsHeader));
    result.sink->created_ = !exists;
    return result;
}

bool FileSink::removeIfCreated() {
    if (!owned_ || !created_ || fd_ < 0) return false;
    struct stat mine {
    }, named{};
    if (::fstat(fd_, &mine) != 0 || ::stat(name_.c_str(), &named) != 0) return false;
    // Device and inode together identify a file, so a different one now under this name is not
    // removed.
    if (mine.st_dev != named.st_dev || mine.st_ino != named.st_ino) return false;
    if (::unlink(name_.c_str()) != 0) return false;
    // A second call then returns false. The descriptor stays open until the destructor.
    created_ = false;
    return true;
}

std::optional<std::string> FileSink::write(std::string_view bytes) {
    // One call writes the whole row unless the system takes less; the rest follows.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // EPIPE is seen here if SIGPIPE is ignored or blocked; otherwise the signal ends the
            // process first.
            readerGone_ = errno == EPIPE;
            // Part of the row may already be in the file; a later open in Append mode cuts that
            // remainder away.
            return failure("write to", name_, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

std::optional<std::string> FileSink::sync() {
    // Asks the system to put the written rows on the disk; write alone leaves them in its cache,
    // where a power cut can lose them.
    if (::fsync(fd_) == 0) return std::nullopt;
    // Pipes, terminals and devices have nothing to sync.
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return std::nullopt;
    return failure("sync", name_, errno);
}

}  // namespace pm48::record
