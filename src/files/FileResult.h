#pragma once
// Outcome of an operation on a file: success, or a message the caller can show
// to the operator or put into the diagnostics list.
#include <string>
#include <utility>

namespace veltra {

class [[nodiscard]] FileResult
{
public:
    static FileResult Success() { return FileResult(); }
    static FileResult Failure(std::string message) { return FileResult(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    FileResult() = default;
    explicit FileResult(std::string message) : failed_(true), error_(std::move(message)) {}

    bool failed_ = false;
    std::string error_;
};

} // namespace veltra
