// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/narration.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Follows the focus through the application and gives each control that gets
// it its name and the news.
class Narrator : public QObject {
public:
    static Narrator& instance()
    {
        static QPointer<Narrator> narrator;
        if (!narrator)
            narrator = new Narrator;
        return *narrator;
    }

    void name(QWidget* control, std::function<QString()> name)
    {
        names_.insert(control, std::move(name));
        connect(control, &QObject::destroyed, this, [this, control] { names_.remove(control); });
    }

    void addGroups(const QList<QList<QLabel*>>& groups)
    {
        groups_.removeIf([](const Group& g) {
            return std::all_of(g.labels.begin(), g.labels.end(), [](const QPointer<QLabel>& l) { return !l; });
        });
        for (const QList<QLabel*>& labels : groups) {
            Group group;
            for (QLabel* l : labels) {
                l->installEventFilter(this);
                group.labels.append(l);
            }
            groups_.append(group);
        }
    }

    // Qt 6.4 tells a reader of a new name or description without its text,
    // and Orca 43 then says nothing; what it says is the control that gets
    // the focus. So the text joins the focused control's name, read when the
    // player asks where the focus is, and is news for the next control.
    void announce(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        if (announced_ != focus) {
            restoreName();
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focus);
            ownName_ = focus->accessibleName();
            spokenName_ = iface ? iface->text(QAccessible::Name) : QString();
            announced_ = focus;
        }
        focus->setAccessibleName(spokenName_ + QStringLiteral(". ") + text);
        announcement_ = text;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            for (Group& g : groups_) {
                if (g.labels.contains(watched))
                    g.shown = true;
            }
        }
        return false;
    }

private:
    struct Group {
        QList<QPointer<QLabel>> labels;
        QString heard;
        bool shown = false; // shown since last heard
    };

    Narrator() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }

    void restoreName()
    {
        if (announced_)
            announced_->setAccessibleName(ownName_);
        announced_ = nullptr;
    }

    // The control a reader is told of: an editor within a view's viewport
    // stands for the view.
    static QWidget* readerControl(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(p->parentWidget()); view && view->viewport() == p)
                return view;
        }
        return w;
    }

    void clearDescription()
    {
        if (described_)
            described_->setAccessibleDescription(QString());
        described_ = nullptr;
    }

    static QString shownText(const Group& g)
    {
        QStringList parts;
        for (const QPointer<QLabel>& l : g.labels) {
            if (l && l->isVisible() && !l->text().isEmpty())
                parts.append(plainWords(l->text()));
        }
        return parts.join(u' ');
    }

    void focusMoved(QWidget* focus)
    {
        if (announced_ != focus)
            restoreName();
        QWidget* now = focus ? readerControl(focus) : nullptr;
        if (described_ != now)
            clearDescription();
        if (!now)
            return;
        const auto name = names_.constFind(now);
        if (name != names_.constEnd())
            now->setAccessibleName(plainWords((*name)()));
        const QString ownName = now->accessibleName();
        QStringList news;
        if (focus != announced_ && !announcement_.isEmpty())
            news.append(std::exchange(announcement_, QString()));
        for (Group& g : groups_) {
            const QString text = shownText(g);
            const bool fresh = g.shown || text != g.heard;
            g.heard = text;
            g.shown = false;
            if (fresh && !text.isEmpty() && !ownName.contains(text))
                news.append(text);
        }
        if (!news.isEmpty()) {
            now->setAccessibleDescription(news.join(u' '));
            described_ = now;
        }
    }

    QHash<QWidget*, std::function<QString()>> names_;
    QList<Group> groups_;
    QPointer<QWidget> described_;
    QPointer<QWidget> announced_;
    QString ownName_;      // its name as the program set it
    QString spokenName_;   // its name as a reader had it
    QString announcement_; // news for the next control
};

} // namespace

QString plainWords(const QString& text)
{
    // Two blanks or more, or a line break, part the words of a spaced text.
    static const QRegularExpression gap(QStringLiteral("\\s{2,}|[\\r\\n]"));
    QStringList words;
    for (const QString& chunk : text.split(gap, Qt::SkipEmptyParts)) {
        const QStringList tokens = chunk.split(u' ', Qt::SkipEmptyParts);
        const bool letters = std::all_of(tokens.begin(), tokens.end(), [](const QString& t) { return t.size() == 1; })
                             && std::count_if(tokens.begin(), tokens.end(), [](const QString& t) {
                                    return t[0].isLetter();
                                }) >= 2;
        if (!tokens.isEmpty())
            words.append(tokens.join(letters ? QString() : QStringLiteral(" ")));
    }
    return words.join(u' ');
}

void nameAfter(QWidget* control, std::function<QString()> name)
{
    Narrator::instance().name(control, std::move(name));
}

void tellNews(const QList<QList<QLabel*>>& groups)
{
    Narrator::instance().addGroups(groups);
}

void announce(const QString& text)
{
    Narrator::instance().announce(text);
}

} // namespace platform
