// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a call of the platform layer fails: it returns its value or the reason
// it has none, together, so that nothing has to be read afterwards (no errno,
// no last error, no out-parameter) and the reason cannot go unseen. The
// refusals more than one reader makes are worded here, once.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <variant>

namespace platform {

// Why a step failed: the reason in words, for the log or, where the step's
// caller shows the back end's own text, for the player; and the system's
// error code (errno on POSIX, GetLastError on Windows), 0 when the reason is
// not the system's.
class Failure {
public:
    explicit Failure(QString reason, int systemError = 0) : reason_(std::move(reason)), systemError_(systemError)
    {
        Q_ASSERT(!reason_.isEmpty());
    }

    // The system's own text for its error code.
    static Failure ofSystem(int systemError) { return Failure(qt_error_string(systemError), systemError); }
    // A pipe, a device, a socket or a folder where an ordinary file must be.
    static Failure notRegularFile(int systemError)
    {
        return Failure(QStringLiteral("not a regular file"), systemError);
    }
    // A file holding more than a reader takes.
    static Failure largerThan(qint64 maxBytes) { return Failure(QStringLiteral("larger than %1 bytes").arg(maxBytes)); }

    const QString& reason() const { return reason_; }
    int systemError() const { return systemError_; }

private:
    QString reason_;
    int systemError_;
};

// A value, or the Failure that stands in its place.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(value()); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // Only when not ok().
    const Failure& failure() const
    {
        Q_ASSERT(!ok());
        return std::get<1>(state_);
    }

private:
    T& value()
    {
        Q_ASSERT(ok());
        return std::get<0>(state_);
    }
    const T& value() const
    {
        Q_ASSERT(ok());
        return std::get<0>(state_);
    }

    std::variant<T, Failure> state_;
};

// A step that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    // Only when not ok().
    const Failure& failure() const
    {
        Q_ASSERT(!ok());
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};

} // namespace platform
