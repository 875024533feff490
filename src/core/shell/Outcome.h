// What a user action came to: done, or refused with the exact message, where it goes and which field to focus.
#pragma once

#include <QString>

namespace tb {

struct Outcome {
    enum class Channel { None, Dialog, StatusLine };

    bool ok = true;
    QString message;
    Channel channel = Channel::None;
    QString focus;  // name of the field that gets the focus, empty for none

    static Outcome done() { return {}; }
    static Outcome doneWithStatus(const QString& text) { return {true, text, Channel::StatusLine, {}}; }
    static Outcome refused(const QString& text, const QString& focusField = {}) {
        return {false, text, Channel::Dialog, focusField};
    }
    static Outcome refusedOnStatus(const QString& text, const QString& focusField = {}) {
        return {false, text, Channel::StatusLine, focusField};
    }
};

}  // namespace tb
