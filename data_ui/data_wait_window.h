// TfrmDataWait ("Waiting for data"): the small window the designer shows while the
// database is still working on a statement it runs outside a report run (a dataset's
// fields listed, its records shown, an expression tried). Its Cancel stops the statement
// through the engine and stops the work that wanted the data, which then ends without a
// message. The wait turn (data_wait_turn.h) brings it up and takes it away.
#pragma once

#include "controls_ui/cancel_wait_window.h"

class TfrmDataWait : public TfrmCancelWait {
    Q_OBJECT
public:
    explicit TfrmDataWait(QWidget* parent = nullptr);

protected:
    void stop() override;
};
