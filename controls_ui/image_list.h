// TImageList: pictures of one size kept in order, shared by the buttons that show them.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* parent = nullptr) : QObject(parent) {}

    int count() const { return int(m_images.size()); }
    QImage image(int index) const { return m_images.value(index); }
    void add(const QImage& image) { m_images.append(image); }

private:
    QList<QImage> m_images;
};
