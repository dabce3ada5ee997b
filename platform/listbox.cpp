#include "platform/listbox.h"

#include "platform/errors.h"

#include <new>

namespace platform {

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(false);
    setUniformItemSizes(true);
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
