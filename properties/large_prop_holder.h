// TfrmLargeProp: the hidden window that holds the control editors of the barcode and the
// rotated label, and registers those classes with editors of its own and of the
// general holder.
#pragma once

#include <QWidget>

class TfrmCompProps;
class TVelPropEditor;

class TfrmLargeProp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLargeProp(TfrmCompProps* general, QWidget* parent = nullptr);

    TVelPropEditor* editor(const QString& name) const;

    // Every barcode type in the order of its ordinal: the thirteen one-dimensional
    // symbologies drawn by the control itself, then those encoded by libzint.
    static QStringList barCodeTypes();

private:
    TfrmCompProps* m_general;
};
