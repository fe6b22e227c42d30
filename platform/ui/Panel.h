#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QImage>
#include <QWidget>

namespace platform::ui {

// A container with a caption, back and text colours and a 3-D bevel. As a picture panel it
// shows a picture, fitted with its aspect kept (PictureFit 1) or at its own size (0); while
// no picture shows, the caption is shown in its place.
class PLATFORM_UI_EXPORT Panel : public QWidget
{
    Q_OBJECT
public:
    enum Bevel { BevelNone = 0, BevelInset = 1, BevelRaised = 2 };

    explicit Panel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Where the caption is drawn (centred, wrapped at words): inside the bevel, beside the
    // shown child controls that stand at its sides, so that no control covers it. Empty when
    // the controls leave no room.
    QRect captionRect() const;
    // The font the caption is drawn in: the panel's own, or smaller (down to three fifths of it)
    // where the caption does not fit its room even wrapped between words.
    QFont captionFont() const;
    OleColor backColor() const { return m_back; }
    void setBackColor(OleColor ole) noexcept;
    OleColor foreColor() const { return m_fore; }
    void setForeColor(OleColor ole) noexcept;
    int bevel() const { return m_bevel; }
    void setBevel(int bevel);

    // Loads the picture (jpg, bmp, gif). Throws platform::Error as LoadPicture does; the
    // panel then shows no picture.
    void setPicture(const QString &path);
    void setPicture(const QImage &image);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    int pictureFit() const { return m_pictureFit; }
    void setPictureFit(int fit);

signals:
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_caption;
    OleColor m_back = Constants::ColorButtonFace;
    OleColor m_fore = Constants::ColorButtonText;
    int m_bevel = BevelRaised;
    QImage m_picture;
    int m_pictureFit = 1;
};

} // namespace platform::ui
