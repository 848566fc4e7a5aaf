#pragma once

#include <exception>
#include <string>

#include <QString>

// The base of every error that the program raises. Its message is fit to show to the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Ends an operation that the user stopped. It is never shown.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// The text to show for any exception, ours or the standard library's.
QString MessageOf(const std::exception& error);

// The operating system's text for an errno value.
QString SysErrorMessage(int code);
