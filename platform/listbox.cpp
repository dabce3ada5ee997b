// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/listbox.h"

#include "platform/errors.h"

#include <QStyledItemDelegate>
#include <new>

namespace platform {

namespace {

// Draws an entry's first shownLength characters at most, then "…": laying out
// an entry of millions of characters would hold up every repaint of the list.
// The entry itself keeps its whole text.
class ShortenedEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.typeId() != QMetaType::QString)
            return QStyledItemDelegate::displayText(value, locale);
        const QString text = value.toString();
        if (text.size() <= TListBox::shownLength)
            return QStyledItemDelegate::displayText(text, locale);
        qsizetype cut = TListBox::shownLength;
        if (text[cut - 1].isHighSurrogate())
            --cut; // keeps a surrogate pair whole
        return QStyledItemDelegate::displayText(QString(text.first(cut) + u'…'), locale);
    }
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new ShortenedEntries(this));
}

void TListBox::placeAt(int i, const QString& text)
{
    if (i < count()) {
        item(i)->setText(text);
        return;
    }
    try {
        auto* entry = new QListWidgetItem(text);
        entry->setSizeHint(QSize(0, itemHeight_));
        addItem(entry);
    } catch (const std::bad_alloc&) {
        throw Exception(QStringLiteral("Unable to insert a line"));
    }
}

QStringList TListBox::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

} // namespace platform
