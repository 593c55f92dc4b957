#pragma once

#include <QString>

// Brackets the decoding of a picture for display: the album setting "BadFile" names the file while it is
// being decoded, so that a picture that stopped the program is known at the next start. Cleared when the
// guard ends, whether the load succeeded or not.
class BadFileGuard {
public:
    explicit BadFileGuard(const QString &file);  // throws EngineError when the setting cannot be written
    ~BadFileGuard();
    BadFileGuard(const BadFileGuard &) = delete;
    BadFileGuard &operator=(const BadFileGuard &) = delete;
};
