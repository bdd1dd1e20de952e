// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording's file, written through the system calls themselves: no buffer
// of our own sits between a row and the file, so a crash or kill -9 loses at
// most the row being written.
#include <memory>
#include <string>

#include "record/row_format.h"
#include "record/row_sink.h"

namespace pm48::record {

enum class OpenMode {
    New,      // refuse a regular file that is already there
    Replace,  // truncate it (--force, or the save dialog's overwrite)
    Append,   // add rows behind those there (--append)
};

class FileSink : public RowSink {
public:
    // Standard output, or any descriptor the caller owns.
    explicit FileSink(int fd, std::string name) : fd_(fd), owned_(false), name_(std::move(name)) {}
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    struct Opened;
    // Opens path for a recording in the format; on Append checks that the
    // file's header is this format's and cuts a partial last row away.
    static Opened open(const std::string& path, OpenMode mode, Format format);

    std::optional<std::string> write(std::string_view bytes) override;
    std::optional<std::string> sync() override;
    bool readerGone() const override { return readerGone_; }
    // Whether open() made the file (it was not there before).
    bool created() const { return created_; }
    // Removes a file that open() made, while its name still leads to it; a
    // file that was there before, or that another has put in its place, is
    // left alone. True when it is gone.
    bool removeIfCreated();
    // Whether a header must be written: a new, replaced or empty file.
    bool needsHeader() const { return needsHeader_; }
    const std::string& name() const { return name_; }

private:
    FileSink(int fd, std::string name, bool needsHeader)
        : fd_(fd), owned_(true), name_(std::move(name)), needsHeader_(needsHeader) {}
    int fd_;
    bool owned_;
    std::string name_;
    bool needsHeader_ = true;
    bool created_ = false;
    bool readerGone_ = false;
};

struct FileSink::Opened {
    enum class Status { Ok, Exists, HeaderDiffers, Failed };
    Status status = Status::Failed;
    std::string error;  // for the user: names the file and the reason
    std::unique_ptr<FileSink> sink;
    // Appending: the bytes of a last row left partial (a full disk, a power
    // cut) that were cut away, so that the file is whole rows again.
    std::size_t cutBytes = 0;
};

}  // namespace pm48::record
