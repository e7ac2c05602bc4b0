#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <functional>

#include <Panelo/ScreenFit.h>

namespace {

/*! What is wrong with the shown box: beyond the screen, a button not wholly inside it, a word of
	its text wider than the text's label. */
QStringList faults(QMessageBox & box) {
	QStringList found;
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	if (!available.contains(box.frameGeometry()))
		found << QString("box %1x%2 at %3,%4 beyond the screen").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y());
	for (QAbstractButton * b : box.findChildren<QAbstractButton *>()) {
		if (b->isVisibleTo(&box) && qobject_cast<QDialogButtonBox *>(b->parentWidget()) != nullptr
			&& !box.rect().contains(QRect(b->mapTo(&box, QPoint(0, 0)), b->size())))
		{
			found << "button " + b->text() + " off the box";
		}
	}
	// the label that shows the text (the box's own, or one in its place)
	const QLabel * label = nullptr;
	for (const QLabel * l : box.findChildren<QLabel *>())
		if (l->isVisibleTo(&box) && !l->text().isEmpty() && l->pixmap(Qt::ReturnByValue).isNull() && (label == nullptr || l->text().size() > label->text().size()))
			label = l;
	if (label == nullptr)
		found << "no text label";
	else {
		// (the words of a rich text without its tags)
		const QString words = QString(label->text()).remove(QRegularExpression("<[^>]*>")).replace('/', "/ ");
		for (const QString & word : words.split(QRegularExpression("[\\s\\x{200B}]+"),
				Qt::SkipEmptyParts))
		{
			if (label->fontMetrics().horizontalAdvance(word) > label->contentsRect().width())
				found << "word cut: " + word.left(40);
		}
		if (QString(label->text()).remove(QChar(0x200B)) != box.property("shownText").toString())
			found << "text shown changed";
		if (box.text() != box.property("shownText").toString())
			found << "text() changed";
		const QRect text(label->mapTo(&box, QPoint(0, 0)), label->size());
		if (label->parentWidget() == &box && !box.rect().contains(text))
			found << "text off the box";
	}
	return found;
}

} // namespace


// A message box on a small screen shows its whole text and its buttons, also after the box has
// laid itself out anew: a text taller than the screen scrolls above the buttons, a long folder name
// wraps inside the box.
TEST(ScreenFitMessageBox, WholeTextAndButtonsAfterEachRelayout) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString outputs;
	for (int i = 1; i <= 40; ++i)
		outputs += QString("Output 'Temperature at x = %1 mm' lies beyond the construction and is removed.\n").arg(i * 25);
	const QString folder = "The folder of '/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200)
		+ "/Wall.k6p' holds sketch settings of no project of that name. Save the project anyway and replace them?";
	const struct Case {
		const char *	name;
		QString			text;
	} cases[] = {
		{ "forty lines", outputs },
		{ "long folder name", folder },
		{ "long folder name in rich text", "<p>" + folder + "</p><p>Replace &amp; save?</p>" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Question, "Save project", c.text, QMessageBox::Yes | QMessageBox::No, &window);
		box.setProperty("shownText", c.text);
		QStringList shown, relaidOut;
		QTimer::singleShot(0, [&]() {
			for (int i = 0; i < 5; ++i)
				QCoreApplication::processEvents();
			shown = faults(box);
			// the box sizes itself anew on a relayout; the fit holds
			QCoreApplication::postEvent(&box, new QEvent(QEvent::LayoutRequest));
			for (int i = 0; i < 5; ++i)
				QCoreApplication::processEvents();
			relaidOut = faults(box);
			box.reject();
		});
		box.exec();
		EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
		EXPECT_TRUE(relaidOut.isEmpty()) << relaidOut.join("\n").toStdString();
	}
}


namespace {

/*! Runs the function once the box is shown (and has taken its size), then closes the box. */
void whileShown(QMessageBox & box, const std::function<void()> & function) {
	QTimer::singleShot(0, [&]() {
		for (int i = 0; i < 5; ++i)
			QCoreApplication::processEvents();
		function();
		box.reject();
	});
	box.exec();
}

void settle() {
	for (int i = 0; i < 5; ++i)
		QCoreApplication::processEvents();
}

} // namespace


// What the user selects in a box and copies is the program's text, without the break
// opportunities a long path gets to wrap; the box's text() stays the program's too.
TEST(ScreenFitMessageBox, CopiedTextIsTheProgramsText) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString path = "/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade/").repeated(8).left(290) + "/Wall.k6p";
	const QString text = "The project " + path + " cannot be read.";
	QWidget window;
	window.resize(600, 400);
	window.show();
	QMessageBox box(QMessageBox::Warning, "Open project", text, QMessageBox::Ok, &window);
	box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
	box.setProperty("shownText", text);
	QString copied;
	QStringList found;
	whileShown(box, [&]() {
		found = faults(box);
		QLabel * label = nullptr;
		for (QLabel * l : box.findChildren<QLabel *>())
			if (l->isVisibleTo(&box) && QString(l->text()).remove(QChar(0x200B)).contains("Wall.k6p"))
				label = l;
		ASSERT_NE(label, nullptr);
		QGuiApplication::clipboard()->clear();
		label->setFocus();
		label->setSelection(0, label->text().size());
		QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
		QCoreApplication::sendEvent(label, &press);
		settle();
		copied = QGuiApplication::clipboard()->text();
	});
	EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	EXPECT_EQ(box.text(), text);
	EXPECT_EQ(copied, text);
}


// A box that sizes itself anew while it shows (its details shown or hidden, a new text) is fitted
// again: whole text and buttons on the screen, centred over its window.
TEST(ScreenFitMessageBox, FittedAgainAfterItSizesItself) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString outputs;
	for (int i = 1; i <= 40; ++i)
		outputs += QString("Output 'Temperature at x = %1 mm' lies beyond the construction and is removed.\n").arg(i * 25);
	const QString path = "Extract the package into /home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200)
		+ "/Wall and replace the files there?";
	QString details;
	for (int i = 1; i <= 30; ++i)
		details += QString("Wall/climate/file_%1.ccd\n").arg(i);
	const struct Case {
		const char *	name;
		QString			text;
		QString			later;	// a text set while the box shows (none: the details are shown and hidden)
	} cases[] = {
		{ "details of a long path", path, QString() },
		{ "details of forty lines", outputs, QString() },
		{ "short text becomes a long path", "Extract the package?", path },
		{ "short text becomes forty lines", "Extract the package?", outputs },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Question, "Extract package", c.text, QMessageBox::Yes | QMessageBox::No, &window);
		box.setDetailedText(details);
		box.setProperty("shownText", c.text);
		QStringList steps;
		whileShown(box, [&]() {
			const auto check = [&](const QString & step) {
				settle();
				for (const QString & f : faults(box))
					steps << step + ": " + f;
				// centred over the window, unless that would put it beyond the screen
				const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
				QRect centred = box.frameGeometry();
				centred.moveCenter(window.frameGeometry().center());
				const QPoint off = box.frameGeometry().center() - window.frameGeometry().center();
				if (available.contains(centred) && off.manhattanLength() > 4)
					steps << step + QString(": not centred (off by %1,%2)").arg(off.x()).arg(off.y());
			};
			check("shown");
			if (c.later.isEmpty()) {
				QAbstractButton * toggle = nullptr;
				for (QAbstractButton * b : box.buttons())
					if (box.buttonRole(b) == QMessageBox::ActionRole)
						toggle = b;
				ASSERT_NE(toggle, nullptr);
				toggle->click();
				check("details shown");
				toggle->click();
				check("details hidden");
			}
			else {
				box.setText(c.later);
				box.setProperty("shownText", c.later);
				check("new text");
			}
		});
		EXPECT_TRUE(steps.isEmpty()) << steps.join("\n").toStdString();
	}
}
