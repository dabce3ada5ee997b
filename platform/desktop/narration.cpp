// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/narration.h"

#include "desktop/announcer.h"
#include "desktop/shownstates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Follows the focus through the application and gives each control that gets
// it its name and the news; says at once the news that comes while the
// focus stays.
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

    void captionGiven(QLabel* label)
    {
        for (Group& g : groups_) {
            if (g.labels.contains(label)) {
                g.given = true;
                settleLater();
            }
        }
    }

    void announce(const QString& text)
    {
        pending_.append(text);
        settleLater();
    }

    void describeBoxes(std::function<QString(const QString&)> context) { boxContext_ = std::move(context); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched != qApp)
            settleLater();
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) && untitled_
            && QApplication::activeWindow() == untitled_)
            retitle();
        return false;
    }

private:
    struct Group {
        QList<QPointer<QLabel>> labels;
        QString heard;      // the text last heard
        bool given = false; // a caption given since
    };

    Narrator() : QObject(qApp)
    {
        // A reader that is told the labels' news reads the window too.
        tellShownStates();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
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

    static QString shownText(const Group& g)
    {
        QStringList parts;
        for (const QPointer<QLabel>& l : g.labels) {
            if (l && l->isVisible() && !l->text().isEmpty())
                parts.append(plainWords(l->text()));
        }
        return parts.join(u' ');
    }

    // The news since it was last taken, but what `heardWith` already says.
    QStringList takeNews(const QString& heardWith)
    {
        QStringList news = std::exchange(pending_, QStringList());
        for (Group& g : groups_) {
            const QString text = shownText(g);
            if (text.isEmpty())
                continue;
            const bool fresh = g.given || text != g.heard;
            g.heard = text;
            g.given = false;
            if (fresh && !heardWith.contains(text))
                news.append(text);
        }
        return news;
    }

    void clearDescription()
    {
        if (described_)
            described_->setAccessibleDescription(QString());
        described_ = nullptr;
    }

    // Called before a reader is told of the focus, which it then reads with
    // its description.
    void focusMoved(QWidget* focus)
    {
        QWidget* now = focus ? readerControl(focus) : nullptr;
        if (described_ != now)
            clearDescription();
        if (!now)
            return;
        renameShown();
        QStringList description = takeNews(now->accessibleName());
        if (auto* box = qobject_cast<QDialog*>(now->window())) {
            if (box_ != box) {
                box_ = box;
                boxNews_.clear();
                untitleBehind(box);
            }
            boxNews_.append(description);
            description = boxNews_;
            if (const QString context = boxContext_ ? boxContext_(box->windowTitle()) : QString(); !context.isEmpty())
                description.append(context);
        }
        if (!description.isEmpty()) {
            now->setAccessibleDescription(description.join(u' '));
            described_ = now;
        }
        settleLater();
    }

    // A reader says the window's title each time the window is active again
    // after a box, as though it were another window: from the box's opening
    // to the player's next key or click in the window, it has no name of its
    // own (an empty one would give the title again).
    void untitleBehind(QDialog* box)
    {
        QWidget* window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (!window || qobject_cast<QDialog*>(window) || window == untitled_)
            return;
        retitle();
        untitled_ = window;
        ownTitle_ = window->accessibleName();
        window->setAccessibleName(QStringLiteral(" "));
        qApp->installEventFilter(this);
    }

    void retitle()
    {
        if (untitled_)
            untitled_->setAccessibleName(ownTitle_);
        untitled_ = nullptr;
        qApp->removeEventFilter(this);
    }

    // Each shown control named after labels has the name they give now, for
    // a reader that reads the whole window as well as for the focus.
    void renameShown()
    {
        for (auto [control, name] : names_.asKeyValueRange()) {
            if (control->isVisible()) {
                if (const QString now = plainWords(name()); now != control->accessibleName())
                    control->setAccessibleName(now);
            }
        }
    }

    void settleLater()
    {
        if (settling_)
            return;
        settling_ = true;
        QTimer::singleShot(0, this, [this] {
            settling_ = false;
            settle();
        });
    }

    // The news that came after the focus was told of. While no window has
    // the focus, a box is opening, or the focused control was hidden (the
    // focus moves on after the handler), it waits for the control that gets it.
    void settle()
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !focus->isVisible() || !focus->window()->isActiveWindow())
            return;
        if (QWidget* box = QApplication::activeModalWidget(); box && box != focus->window())
            return;
        renameShown();
        const QStringList news = takeNews(readerControl(focus)->accessibleName());
        if (news.isEmpty())
            return;
        if (box_ == focus->window())
            boxNews_.append(news);
        sayNow(focus->window(), news.join(u' '));
    }

    QHash<QWidget*, std::function<QString()>> names_;
    QList<Group> groups_;
    QStringList pending_; // announced, not yet heard
    QPointer<QWidget> described_;
    QPointer<QDialog> box_;      // the box the focus was last in
    QPointer<QWidget> untitled_; // the window behind a box, told of with no name
    QString ownTitle_;
    QStringList boxNews_; // the news it opened with
    std::function<QString(const QString&)> boxContext_;
    bool settling_ = false;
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

void captionGiven(QLabel* label)
{
    Narrator::instance().captionGiven(label);
}

void announce(const QString& text)
{
    Narrator::instance().announce(text);
}

void describeBoxes(std::function<QString(const QString&)> context)
{
    Narrator::instance().describeBoxes(std::move(context));
}

} // namespace platform
