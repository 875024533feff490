// An Asker for tests: records every message and answers questions from a script.
#pragma once

#include "core/shell/Asker.h"

#include <QStringList>
#include <deque>

namespace tb {

class ScriptedAsker final : public Asker {
public:
    QStringList shown;         // every text shown, in order
    std::deque<bool> answers;  // answers to yes() questions; No when the script runs out
    // Answers to the question about unsaved changes; Discard when the script runs out (nothing is
    // written unless the script says so).
    std::deque<PendingEdit> pendingEdits;

    void ok(const QString& text) override { shown << text; }
    bool yes(const QString& text) override {
        shown << text;
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    PendingEdit saveDiscardOrStay(const QString& text) override {
        shown << text;
        if (pendingEdits.empty()) return PendingEdit::Discard;
        const PendingEdit a = pendingEdits.front();
        pendingEdits.pop_front();
        return a;
    }
};

}  // namespace tb
