#pragma once

#include "TestSupport.h"

#include "selection/PictureSelection.h"

#include <QMap>
#include <QStringList>

namespace fixtures {

// Twelve characteristic values: "-" but for the ones given.
inline QStringList values12(std::initializer_list<std::pair<int, QString>> set)
{
    QStringList v(12, QStringLiteral("-"));
    for (const auto &[i, value] : set) {
        v[i] = value;
    }
    return v;
}

inline void linkPicture(qint32 paragraphId, const QString &file)
{
    using namespace GeneralModule;
    rsLinkedImages->AddNew();
    rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraphId;
    rsLinkedImages->Fields(QStringLiteral("File")) = file;
    rsLinkedImages->Update();
}

} // namespace fixtures

// Keeps every text it is given and the text it showed at each repaint.
class RecordingLabel : public ProgressLabel {
public:
    void setText(const QString &text) override { text_ = text; }
    void repaint() override { repainted.append(text_); }
    const QString &text() const { return text_; }
    QStringList repainted;

private:
    QString text_;
};
