// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// A small file system of its own on a folder, for the faults a folder on a real disk cannot be
// made to show on demand: full, or read-only even for root. Needs root.
class TmpfsMount {
  public:
    // Mounts an empty tmpfs of `bytes` on the folder, which must exist.
    TmpfsMount(QString folder, std::int64_t bytes);
    // Leaves the folder first if it is the working directory, so it can be unmounted.
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    // The system does not let this process mount, as in a container without the right.
    bool refused() const { return refused_; }
    // Why mounting or the last change failed.
    QString error() const { return error_; }

    bool setSize(std::int64_t bytes);
    bool setReadOnly(bool readOnly);
    std::int64_t usedBytes() const;

  private:
    bool remount();

    QString folder_;
    std::int64_t bytes_;
    bool readOnly_ = false;
    bool mounted_ = false;
    bool refused_ = false;
    QString error_;
};

// Why a test that mounts cannot run here, or an empty string when it can.
QString whyMountsCannotRun();
