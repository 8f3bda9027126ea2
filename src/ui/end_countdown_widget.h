// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/end_countdown.h"
#include "form/end_countdown_view.h"

#include <QDialog>
#include <QTimer>

#include <vector>

namespace kestrova::ui {

// The countdown before the end action in Qt: a small fixed window of its own, without an
// owner, whose buttons, keys and timer go to the countdown.
class EndCountdownWidget : public QDialog, public form::EndCountdownView {
public:
    explicit EndCountdownWidget(form::EndCountdown& countdown);

    void SetText(int control, const std::string& text) override;
    void Show() override;
    void Close() override;

    // Escape and the close box answer like "Cancel".
    void reject() override;

private:
    form::EndCountdown& countdown_;
    std::vector<QWidget*> controls_;
    QTimer timer_;
};

} // namespace kestrova::ui
