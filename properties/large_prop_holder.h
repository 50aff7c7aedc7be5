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

    // The 13 barcode types in the order of their ordinals.
    static QStringList barCodeTypes();

private:
    TfrmCompProps* m_general;
};
