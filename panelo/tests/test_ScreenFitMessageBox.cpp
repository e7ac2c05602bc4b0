#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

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
	const QLabel * label = box.findChild<QLabel *>("qt_msgbox_label");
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
			found << "text changed";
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
