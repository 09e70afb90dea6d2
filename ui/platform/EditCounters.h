// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include "batching/Counters.h"

// ListNumber and ResumeIndex kept as the text of two hidden edits, for as long as the window.
class EditCounters : public batching::CounterStore {
  public:
    EditCounters(QLineEdit* listNumber, QLineEdit* resumeIndex)
        : listNumber_(listNumber), resumeIndex_(resumeIndex) {}

    std::string listNumberText() const override { return listNumber_->text().toStdString(); }
    void setListNumberText(const std::string& text) override {
        listNumber_->setText(QString::fromStdString(text));
    }
    std::string resumeIndexText() const override { return resumeIndex_->text().toStdString(); }
    void setResumeIndexText(const std::string& text) override {
        resumeIndex_->setText(QString::fromStdString(text));
    }

  private:
    QLineEdit* listNumber_;
    QLineEdit* resumeIndex_;
};
