#include <gtest/gtest.h>

#include <KorvinaTest/ShownSizes.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPixmap>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <functional>

#include <Panelo/ScreenFit.h>

namespace {

/*! The tags of a rich text, attributes quoted with " or ' (which may hold a ">") read whole. */
const QRegularExpression TAG("<(?:[^>\"']|\"[^\"]*\"|'[^']*')*>");

/*! True when the label lies in a scroll area of the box. */
bool scrolls(const QWidget * label, const QWidget * box) {
	for (const QWidget * p = label->parentWidget(); p != nullptr && p != box; p = p->parentWidget())
		if (qobject_cast<const QAbstractScrollArea *>(p) != nullptr)
			return true;
	return false;
}

/*! Where a break opportunity of the shown text (the program's text with U+200B put in) splits
	what shows as one character: inside a surrogate pair, before a combining mark, inside an emoji
	sequence. Empty when none does. */
QString brokenCharacter(const QString & shown) {
	QString text;
	QVector<int> breaks;	// the positions in text the breaks were put at
	for (const QChar c : shown) {
		if (c == QChar(0x200B))
			breaks << text.size();
		else
			text += c;
	}
	QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
	for (const int at : breaks) {
		graphemes.setPosition(at);
		if (!graphemes.isAtBoundary())
			return QString("a break inside '%1' at %2").arg(text.mid(std::max(0, at - 2), 4)).arg(at);
	}
	return QString();
}

/*! The blanks a line may break at (no no-break space: U+00A0, U+2007 and U+202F join the words beside
	them), and the zero-width space. */
const QRegularExpression BREAKABLE_BLANKS("[\\t\\n\\v\\f\\r \\x{1680}\\x{2000}-\\x{2006}\\x{2008}-\\x{200B}"
	"\\x{2028}\\x{2029}\\x{205F}\\x{3000}]+");

/*! The width of the widest line of the label's text laid out as the label lays it out at its width. */
int widestLine(const QLabel & label) {
	QTextDocument doc;
	doc.setDefaultFont(label.font());
	doc.setDocumentMargin(0);
	QTextOption option = doc.defaultTextOption();
	option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
	doc.setDefaultTextOption(option);
	const bool rich = label.textFormat() == Qt::RichText
		|| (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
	if (rich)
		doc.setHtml(label.text());
	else
		doc.setPlainText(label.text());
	doc.setTextWidth(label.contentsRect().width());
	return static_cast<int>(doc.idealWidth() + 0.5);
}

/*! What is wrong with the shown box: beyond the screen, a button not wholly inside it, a text
	label or scroll area over the buttons, a text cut at the right edge or at the bottom of its
	label, a word of one of its texts (up to a blank a line may break at) or a line of it as the label lays it
	out wider than that text's label, a text (property "shownText",
	and "shownInformative" for the informative text) not shown as the program gave it or not kept by
	the box, a text shown that the box no longer holds, a text cut at the bottom of its scroll area or
	a scroll area only a few lines high, a check box cut or off the box or not showing the program's
	text (property "shownCheckBox"), a break opportunity inside a tag of a rich text or inside a character. */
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
	// nothing of the box's own lies over its buttons (a label or scroll area left out of its layout)
	const QDialogButtonBox * buttons = box.findChild<QDialogButtonBox *>();
	for (const QWidget * w : box.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
		if (buttons != nullptr && w != buttons && w->isVisibleTo(&box) && !w->isWindow()
			&& (qobject_cast<const QLabel *>(w) != nullptr || qobject_cast<const QAbstractScrollArea *>(w) != nullptr)
			&& w->geometry().intersects(buttons->geometry()))
		{
			found << "over the buttons: " + w->objectName();
		}
	}
	QStringList expected{ box.property("shownText").toString() };
	if (box.property("shownInformative").isValid())
		expected << box.property("shownInformative").toString();
	QStringList shown;
	// the labels that show the texts (the box's own, or ones in their place)
	for (const QLabel * label : box.findChildren<QLabel *>()) {
		if (!label->isVisibleTo(&box) || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
			continue;
		shown << QString(label->text()).remove(QChar(0x200B));
		// (the words of a rich text without its tags)
		const QString words = QString(label->text()).remove(TAG).replace('/', "/ ");
		for (const QString & word : words.split(BREAKABLE_BLANKS, Qt::SkipEmptyParts)) {
			if (label->fontMetrics().horizontalAdvance(word) > label->contentsRect().width())
				found << "word cut: " + word.left(40);
		}
		const int widest = widestLine(*label);
		if (widest > label->contentsRect().width() + 1)
			found << QString("a line of %1 pixels in a label of %2: ").arg(widest).arg(label->contentsRect().width())
				+ QString(label->text()).remove(QChar(0x200B)).left(40);
		QRegularExpressionMatchIterator tags = TAG.globalMatch(label->text());
		while (tags.hasNext()) {
			const QString tag = tags.next().captured();
			if (tag.contains(QChar(0x200B)))
				found << "break inside the tag " + tag.left(60);
		}
		const QRect text(label->mapTo(&box, QPoint(0, 0)), label->size());
		if (label->parentWidget() == &box && !box.rect().contains(text))
			found << "text off the box: " + label->text().left(40);
		if (!label->wordWrap() && label->sizeHint().width() > label->width() + 1)
			found << QString("text cut at the right edge (%1 > %2): ").arg(label->sizeHint().width()).arg(label->width())
				+ label->text().left(40);
		if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
			found << QString("text cut at the bottom%1 (%2 < %3): ").arg(scrolls(label, &box) ? " of its scroll area" : "")
				.arg(label->height()).arg(label->heightForWidth(label->width())) + label->text().left(40);
		const QString broken = brokenCharacter(label->text());
		if (!broken.isEmpty())
			found << broken;
	}
	// a text that scrolls gets the room of a few lines at least, and its lines end inside the area (not under
	// its scroll bar or beyond the box)
	for (const QAbstractScrollArea * area : box.findChildren<QAbstractScrollArea *>()) {
		if (!area->isVisibleTo(&box))
			continue;
		if (area->viewport()->height() < 4 * area->fontMetrics().height())
			found << QString("scroll area squeezed to %1 pixels").arg(area->viewport()->height());
		for (const QLabel * label : area->viewport()->findChildren<QLabel *>()) {
			const QRect r(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
			if (label->isVisibleTo(&box) && (r.left() < 0 || r.right() >= area->viewport()->width()))
				found << QString("text cut at its scroll area's right (%1..%2 of %3): ").arg(r.left()).arg(r.right())
					.arg(area->viewport()->width()) + label->text().left(40);
		}
	}
	// the check box shows its whole text (wrapped where it is wider than the box's room) inside the box
	if (const QCheckBox * check = box.checkBox()) {
		const QRect r(check->mapTo(&box, QPoint(0, 0)), check->size());
		if (check->isVisibleTo(&box)) {
			if (check->width() < check->sizeHint().width() || check->height() < check->sizeHint().height())
				found << QString("check box cut (%1x%2 of %3x%4)").arg(check->width()).arg(check->height())
					.arg(check->sizeHint().width()).arg(check->sizeHint().height());
			if (!box.rect().contains(r))
				found << QString("check box off the box (%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
			if (buttons != nullptr && r.intersects(buttons->geometry()))
				found << "check box over the buttons";
			// (lines may take the place of blanks)
			const QRegularExpression blanks("\\s");
			if (box.property("shownCheckBox").isValid()
				&& QString(check->text()).remove(blanks) != box.property("shownCheckBox").toString().remove(blanks))
				found << "check box text not shown as given: " + check->text().left(40);
			// (a blank line of the program's shows once)
			const QRegularExpression blankLine("^\\s*$");
			if (box.property("shownCheckBox").isValid()
				&& check->text().split('\n').filter(blankLine).size() != box.property("shownCheckBox").toString().split('\n').filter(blankLine).size())
				found << "check box text with another number of blank lines: " + QString(check->text()).replace('\n', "|").left(60);
		}
	}
	// (break marks the program put in itself show nothing either)
	for (const QString & text : expected)
		if (!text.isEmpty() && !shown.contains(QString(text).remove(QChar(0x200B))))
			found << "text not shown as given: " + text.left(40);
	for (const QString & text : shown) {
		bool given = false;
		for (const QString & e : expected)
			given = given || text == QString(e).remove(QChar(0x200B));
		if (!given)
			found << "a text shown that the box does not hold: " + text.left(40);
	}
	if (box.text() != expected[0])
		found << "text() changed";
	if (expected.size() > 1 && box.informativeText() != expected[1])
		found << "informativeText() changed";
	return found;
}

/*! A box taller than three quarters of the screen whose text's lines wrap while the screen has
	room beside the box for longer ones (a box wider than its text's lines need is no fault, nor one
	that ends at the screen's edge): named, else empty. */
QString tallAndNarrow(QMessageBox & box) {
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	if (box.frameGeometry().height() <= available.height() * 3 / 4 || box.frameGeometry().width() >= available.width())
		return QString();
	for (const QLabel * label : box.findChildren<QLabel *>()) {
		if (!label->isVisibleTo(&box) || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
			continue;
		QTextDocument doc;
		doc.setDefaultFont(label->font());
		doc.setDocumentMargin(0);
		doc.setPlainText(label->text());
		if (doc.idealWidth() > label->contentsRect().width() + 1)
			return QString("%1 pixels high with lines of %2 pixels wrapped at %3").arg(box.height())
				.arg(doc.idealWidth()).arg(label->contentsRect().width());
	}
	return QString();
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
	// lines longer than the box's own width for a long text, fewer than the screen holds when unwrapped
	QString longLines;
	for (int i = 1; i <= 14; ++i)
		longLines += QString("Layer %1: the material 'Solid clay brick, fired' has no moisture storage function.\n").arg(i);
	const QString folder = "The folder of '/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200)
		+ "/Wall.k6p' holds sketch settings of no project of that name. Save the project anyway and replace them?";
	const QString link = "file:///home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200) + "/Wall.k6p";
	QString infoLines;
	for (int i = 1; i <= 200; ++i)
		infoLines += QString("Material %1 was replaced by its newer version.\n").arg(i);
	infoLines.chop(1);
	// wider than any screen: a folder name without a blank, and words
	const QString wideCheck = "Do not ask again for '/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(10) + "'";
	const QString wordyCheck = QString("Do not ask again before saving a project into a folder of another user ").repeated(6).trimmed();
	const struct Case {
		const char *	name;
		QString			text;
		QString			informative;	// none: the box has no informative text
		QString			checkBox = QString();	// none: the box has no check box
	} cases[] = {
		{ "forty lines", outputs, QString() },
		{ "fourteen long lines", longLines, QString() },
		{ "long folder name", folder, QString() },
		{ "long folder name in rich text", "<p>" + folder + "</p><p>Replace &amp; save?</p>", QString() },
		{ "rich text with a '>' in a tag's attribute",
		  "<p>See <a title=\"a>b\" href=\"" + link + "\">" + link.mid(7) + "</a> &gt; " + link.mid(7, 120) + "</p>", QString() },
		{ "long folder name in the informative text", "The project could not be saved.", folder },
		{ "forty lines and a folder name in the informative text", outputs, folder },
		{ "long folder name in a rich informative text", "Save the project?", "<p>" + folder + "</p><p>Replace &amp; save?</p>" },
		// texts taller than the screen scroll together above the buttons (and the check box), every line reachable
		{ "informative text of two hundred lines", "The project was saved with warnings.", infoLines },
		{ "forty lines and an informative text of two hundred lines", outputs, infoLines },
		{ "long folder name and an informative text of two hundred lines", folder, infoLines },
		{ "informative text of two hundred lines and a check box", "The project was saved with warnings.", infoLines,
		  "Do not show again" },
		// a check box wider than the screen shows its text in lines
		{ "check box with a folder name wider than the screen", "Save the project?", QString(), wideCheck },
		{ "check box with words wider than the screen", "Save the project?", QString(), wordyCheck },
		{ "forty lines and a check box wider than the screen", outputs, QString(), wordyCheck },
		{ "check box with a blank line and a folder name wider than the screen", "Save the project?", QString(),
		  "Do not ask again\nfor this folder:\n\n'/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(4)
		  + "'\nand the ones below it" },
		// characters of more than one code unit or code point are never split
		{ "emoji family sequences", "Cannot open '" + QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(40) + "'.",
		  QString() },
		{ "emoji after an odd start", "Cannot open 'a" + QString::fromUtf8("\U0001F3E0\U0001F9F1").repeated(80) + "'.", QString() },
		{ "accents as combining marks", "Cannot open '" + QString::fromUtf8("e\u0301").repeated(150) + "'.", QString() },
		{ "decomposed Vietnamese", QString::fromUtf8("Kho\u0302ng the\u0302\u0309 mo\u031B\u0309 '")
		  + QString::fromUtf8("Du\u031B\u0323A\u0301nCa\u0309iTa\u0323oNha\u0300O\u031B\u0309Ha\u0300No\u0323\u0302i").repeated(8) + "'.", QString() },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Question, "Save project", c.text, QMessageBox::Yes | QMessageBox::No, &window);
		box.setProperty("shownText", c.text);
		if (!c.informative.isEmpty()) {
			box.setInformativeText(c.informative);
			box.setProperty("shownInformative", c.informative);
		}
		if (!c.checkBox.isEmpty()) {
			box.setCheckBox(new QCheckBox(c.checkBox));
			box.setProperty("shownCheckBox", c.checkBox);
		}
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
			const QString tall = tallAndNarrow(box);
			if (!tall.isEmpty())
				relaidOut << tall;
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_"
				+ QString(c.name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
			box.reject();
		});
		box.exec();
		EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
		EXPECT_TRUE(relaidOut.isEmpty()) << relaidOut.join("\n").toStdString();
	}
}


// A box whose label the program keeps from wrapping (a minimum width and break marks of its own)
// shows its whole text within the box all the same.
TEST(ScreenFitMessageBox, LabelWiderThanItsRoomWraps) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString folder = "/home/user/" + QString("Projekte_Sanierung_2026/").repeated(8);
	QString breakable;
	for (const QChar c : folder) {
		breakable += c;
		if (c == '/')
			breakable += QChar(0x200B);
	}
	const QString text = "Extracting the package into '" + breakable + "' replaces these files:\n"
		+ QString("'Wall/climate/Station_2045.ccd'\n").repeated(3) + "Replace them?";
	QWidget window;
	window.resize(600, 400);
	window.show();
	QMessageBox box(QMessageBox::Question, "Import project package", text, QMessageBox::Yes | QMessageBox::No, &window);
	box.setProperty("shownText", text);
	QLabel * label = box.findChild<QLabel *>("qt_msgbox_label");
	ASSERT_NE(label, nullptr);
	// (narrower than the box's own limit for unwrapped text: the box leaves the label unwrapped)
	label->setMinimumWidth(QGuiApplication::primaryScreen()->availableGeometry().width() / 3);
	QStringList found;
	QTimer::singleShot(0, [&]() {
		for (int i = 0; i < 5; ++i)
			QCoreApplication::processEvents();
		found = faults(box);
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_labelWithAMinimumWidth.png");
		box.reject();
	});
	box.exec();
	EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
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

/*! What is wrong with where the box stands and how tall it is: not centred over the window (unless
	that would put it beyond the screen), more than two lines taller than its content needs (a height
	kept from a taller text). Empty when nothing is. */
QStringList placeFaults(QMessageBox & box, const QWidget & window) {
	QStringList found;
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	QRect centred = box.frameGeometry();
	centred.moveCenter(window.frameGeometry().center());
	const QPoint off = box.frameGeometry().center() - window.frameGeometry().center();
	if (available.contains(centred) && off.manhattanLength() > 4)
		found << QString("not centred (off by %1,%2)").arg(off.x()).arg(off.y());
	QLayout * layout = box.layout();
	const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(box.width()) : layout->totalSizeHint().height();
	if (box.height() > needed + 2 * box.fontMetrics().height())
		found << QString("%1 pixels high for a content of %2").arg(box.height()).arg(needed);
	return found;
}


} // namespace


// What the user selects in a box and copies is the program's text, without the break
// opportunities a long path gets to wrap, for the text and the informative text; the box's text()
// and informativeText() stay the program's too.
TEST(ScreenFitMessageBox, CopiedTextIsTheProgramsText) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString path = "/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade/").repeated(8).left(290) + "/Wall.k6p";
	const QString text = "The project " + path + " cannot be read.";
	const struct Case {
		const char *	name;
		QString			text;
		QString			informative;	// the text copied when given
	} cases[] = {
		{ "the text", text, QString() },
		{ "the informative text", "The project cannot be read.",
		  "Folder: /home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(6).left(200) + "/Wall" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Warning, "Open project", c.text, QMessageBox::Ok, &window);
		box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
		box.setProperty("shownText", c.text);
		if (!c.informative.isEmpty()) {
			box.setInformativeText(c.informative);
			box.setProperty("shownInformative", c.informative);
		}
		const QString copiedText = c.informative.isEmpty() ? c.text : c.informative;
		QString copied;
		QStringList found;
		whileShown(box, [&]() {
			found = faults(box);
			QLabel * label = nullptr;
			for (QLabel * l : box.findChildren<QLabel *>())
				if (l->isVisibleTo(&box) && QString(l->text()).remove(QChar(0x200B)) == copiedText)
					label = l;
			ASSERT_NE(label, nullptr);
			label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
			QGuiApplication::clipboard()->clear();
			label->setFocus();
			label->setSelection(0, label->text().size());
			QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
			QCoreApplication::sendEvent(label, &press);
			settle();
			copied = QGuiApplication::clipboard()->text();
		});
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
		EXPECT_EQ(box.text(), c.text);
		EXPECT_EQ(copied, copiedText);
	}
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
		{ "forty lines become a short text", outputs, "Extract the package?" },
		{ "a long path becomes a short text", path, "Extract the package?" },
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
				for (const QString & f : faults(box) + placeFaults(box, window))
					steps << step + ": " + f;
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


// A box laid out anew by its own calls (an icon, a check box, an informative text or details
// given, a new text) while it shows or between two shows keeps its texts in their places, whole,
// beside the icon and above the buttons: the box is fitted to them anew and centred over its window.
TEST(ScreenFitMessageBox, TextsKeepTheirPlaceWhenTheBoxIsLaidOutAnew) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString outputs;
	for (int i = 1; i <= 40; ++i)
		outputs += QString("Output 'Temperature at x = %1 mm' lies beyond the construction and is removed.\n").arg(i * 25);
	const QString path = "The project could not be saved in '/home/user/"
		+ QString("Projekt_Sanierung_Altbau_Nordfassade_Variante_mit_Innendaemmung/").repeated(5) + "Wall.k6p'.";
	QString infoLines;
	for (int i = 1; i <= 200; ++i)
		infoLines += QString("Material %1 was replaced by its newer version.\n").arg(i);
	infoLines.chop(1);
	const struct Text {
		const char *	name;
		QString			text;
		QString			informative;	// none: the box has no informative text
	} texts[] = {
		{ "path", path, QString() },			// shown in a label of the fit's own
		{ "forty lines", outputs, QString() },	// scrolls
		{ "forty lines and a path", outputs + path, QString() },
		{ "path in the informative text", "The project could not be saved.", path },
		{ "forty lines and a path in the informative text", outputs, path },
		{ "informative text of two hundred lines", "The project was saved with warnings.", infoLines },
	};
	const struct Call {
		const char *						name;
		std::function<void(QMessageBox &)>	call;
	} calls[] = {
		{ "setIcon", [](QMessageBox & b) { b.setIcon(QMessageBox::Critical); } },
		{ "setCheckBox", [](QMessageBox & b) { b.setCheckBox(new QCheckBox("Do not ask again")); } },
		{ "setInformativeText", [](QMessageBox & b) {
			b.setInformativeText("Check the folder's permissions.");
			b.setProperty("shownInformative", b.informativeText());
		} },
		{ "setInformativeText empty", [](QMessageBox & b) {
			b.setInformativeText(QString());
			b.setProperty("shownInformative", QVariant());
		} },
		{ "setInformativeText empty and then short", [](QMessageBox & b) {
			b.setInformativeText(QString());
			b.setInformativeText("Check the folder's permissions.");
			b.setProperty("shownInformative", b.informativeText());
		} },
		{ "setInformativeText tall", [&infoLines](QMessageBox & b) {
			b.setInformativeText(infoLines);
			b.setProperty("shownInformative", b.informativeText());
		} },
		// (wider than the box's own limit on a screen wider than 1024 pixels, narrower than such a screen)
		{ "setCheckBox long", [](QMessageBox & b) {
			const QString text = "Do not ask again before saving a project into a folder of another user, also for the "
				"projects in the folders below it and for the packages made of them";
			b.setCheckBox(new QCheckBox(text));
			b.setProperty("shownCheckBox", text);
		} },
		{ "setCheckBox wider than the screen", [](QMessageBox & b) {
			const QString text = "Do not ask again for '/home/user/" + QString("Projekt_Sanierung_Altbau_Nordfassade_").repeated(10) + "'";
			b.setCheckBox(new QCheckBox(text));
			b.setProperty("shownCheckBox", text);
		} },
		{ "setDetailedText", [](QMessageBox & b) { b.setDetailedText("errno 13"); } },
		{ "setText short", [](QMessageBox & b) {
			b.setText("Saved.");
			b.setProperty("shownText", b.text());
		} },
	};
	for (const Text & t : texts) {
		for (const Call & c : calls) {
			for (const bool between : { false, true }) {
				const std::string name = std::string(t.name) + ", " + c.name + (between ? " between two shows" : " while shown");
				SCOPED_TRACE(name);
				QWidget window;
				window.resize(600, 400);
				window.show();
				QMessageBox box(QMessageBox::Warning, "Save", t.text, QMessageBox::Ok, &window);
				box.setProperty("shownText", t.text);
				if (!t.informative.isEmpty()) {
					box.setInformativeText(t.informative);
					box.setProperty("shownInformative", t.informative);
				}
				box.show();
				settle();
				if (between) {
					box.hide();
					settle();
				}
				c.call(box);
				settle();
				if (between) {
					box.show();
					settle();
				}
				const QStringList found = faults(box) + placeFaults(box, window);
				EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
				QDir().mkpath(KORVINA_SCREENSHOT_DIR);
				box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_relaidOut_"
					+ QString::fromStdString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
				box.hide();
			}
		}
	}
}


// On a screen narrow for its font (a small screen at a large scale: here a large font), texts that scroll
// wrap to the scroll area's width, and a check box whose text takes more lines than a part of the screen shows
// its first lines (the last one ending in an ellipsis, the whole text as its tool tip): the texts keep the
// room of many lines and the buttons stay in view.
TEST(ScreenFitMessageBox, NarrowScreenForTheFont) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString infoLines;
	for (int i = 1; i <= 200; ++i)
		infoLines += QString("Material 'Kalksandstein %1' has no moisture storage function and is taken dry.\n").arg(i);
	infoLines.chop(1);
	const QString word = QString("Waermebrueckenberechnung").repeated(210).left(5000);
	const QString cjk = QString::fromUtf8("\u7121\u6CD5\u6253\u958B\u9805\u76EE\u6587\u4EF6\u300C")
		+ QString::fromUtf8("\u5317\u5074\u5916\u7246\u4FDD\u6EAB\u6539\u9020\u8A08\u753B\u7B2C\u4E8C\u671F\u5DE5\u7A0B").repeated(40)
		+ QString::fromUtf8("\u300D\u3002");
	const QString longPath = "Keep a copy in '" + QString("/home/user/ProjektSanierungAltbauNordfassade").repeated(70).left(3000) + "'";
	const QString words = QString("Do not ask again before saving a project into a folder of another user ").repeated(8).trimmed();
	const struct Case {
		const char *	name;
		QString			text;
		QString			informative;
		QString			checkBox;	// none: the box has no check box
	} cases[] = {
		{ "informative text of two hundred lines alone", QString(), infoLines, QString() },
		{ "informative text of two hundred lines and a check box", "Saved with warnings.", infoLines, words },
		{ "informative word of five thousand characters", "The file could not be read.", word, QString() },
		{ "informative text in Chinese", "Error", cjk, QString() },
		{ "check box with a path of three thousand characters", "Save the project?", QString(), longPath },
		{ "check box with a path and an informative text of two hundred lines", "Save the project?", infoLines, longPath },
		{ "check box in Chinese", "Save the project?", QString(), cjk },
	};
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Warning, "Save project", c.text, QMessageBox::Ok, &window);
		QFont font = box.font();
		font.setPixelSize(std::max(font.pixelSize(), QFontInfo(font).pixelSize()) * 2);
		box.setFont(font);
		box.setProperty("shownText", c.text);
		box.setInformativeText(c.informative);
		box.setProperty("shownInformative", c.informative);
		if (!c.checkBox.isEmpty())
			box.setCheckBox(new QCheckBox(c.checkBox));
		QStringList found;
		whileShown(box, [&]() {
			found = faults(box);
			if (QCheckBox * check = box.checkBox()) {
				if (check->height() > available.height() / 3)
					found << QString("check box %1 pixels high on a screen of %2").arg(check->height()).arg(available.height());
				const QRegularExpression blanks("\\s");
				const bool whole = QString(check->text()).remove(blanks) == QString(c.checkBox).remove(blanks);
				if (!whole && (check->toolTip() != c.checkBox || !check->text().endsWith(QChar(0x2026))))
					found << "check box text cut short without an ellipsis and its whole text as tool tip: " + check->text().right(40);
				if (whole && !check->toolTip().isEmpty())
					found << "tool tip of a check box that shows its whole text";
			}
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_largeFont_"
				+ QString(c.name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
		});
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}


// A box the window system places beyond the screen (late, on a busy machine: at a place asked for before the
// box was fitted) is moved back onto it, its buttons in view.
TEST(ScreenFitMessageBox, PlacedBeyondTheScreenComesBack) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString infoLines;
	for (int i = 1; i <= 200; ++i)
		infoLines += QString("Material %1 was replaced by its newer version.\n").arg(i);
	infoLines.chop(1);
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	const struct Case {
		const char *	name;
		QString			informative;
		QPoint			place;
	} cases[] = {
		{ "below the screen", infoLines, QPoint(0, available.bottom() + 200) },
		{ "right of the screen", infoLines, QPoint(available.right() - 50, 0) },
		{ "a small box above the screen", "Check the folder's permissions.", QPoint(0, -300) },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Warning, "Save", "The project was saved with warnings.", QMessageBox::Ok, &window);
		box.setInformativeText(c.informative);
		box.setProperty("shownText", box.text());
		box.setProperty("shownInformative", c.informative);
		box.setCheckBox(new QCheckBox("Do not show again"));
		QStringList found;
		whileShown(box, [&]() {
			box.move(c.place);
			settle();
			found = faults(box);
		});
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}


// A box whose check box gets a short text while it shows is fitted to it: as high as its content, the short
// text on one line.
TEST(ScreenFitMessageBox, CheckBoxMadeShortWhileShown) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString longPath = "Keep a copy in '" + QString("/home/user/ProjektSanierungAltbauNordfassade").repeated(70).left(3000) + "'";
	const QString words = QString("Do not ask again before saving a project into a folder of another user ").repeated(6).trimmed();
	for (const QString & first : { longPath, words }) {
		SCOPED_TRACE(first.left(20).toStdString());
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Question, "Replace", "Replace the file?", QMessageBox::Yes | QMessageBox::No, &window);
		box.setProperty("shownText", box.text());
		QStringList found;
		whileShown(box, [&]() {
			box.setCheckBox(new QCheckBox(first));
			settle();
			box.checkBox()->setText("Do not ask again");
			box.setProperty("shownCheckBox", box.checkBox()->text());
			settle();
			found = faults(box) + placeFaults(box, window);
			if (box.checkBox()->text() != "Do not ask again")
				found << "short check box text shown in lines: " + QString(box.checkBox()->text()).replace('\n', "|");
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_checkBoxMadeShort_" + first.left(10).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
		});
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}


// A box the user moved keeps the place they chose when it is fitted again (its details shown, a new text, a
// check box given): it is only kept on the screen; a box nobody moved is centred anew.
TEST(ScreenFitMessageBox, RefitKeepsThePlaceTheUserChose) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	QString files;
	for (int i = 1; i <= 12; ++i)
		files += QString("Wall/climate/Climate_station_%1.ccd\n").arg(i);
	const QString longText = QString("The material of layer 2 was replaced by its newer version. ").repeated(12);
	const auto showDetails = [](QMessageBox & box) {
		for (QAbstractButton * b : box.buttons())
			if (box.buttonRole(b) == QMessageBox::ActionRole)
				b->click();
	};
	const auto newText = [&](QMessageBox & box) {
		box.setText(longText);
		box.setProperty("shownText", longText);
	};
	const auto checkBox = [](QMessageBox & box) { box.setCheckBox(new QCheckBox("Do not show again")); };
	const QPoint nearCorner(available.right() - 120, available.bottom() - 80);
	const struct Case {
		const char *							name;
		bool									moved;
		QPoint									to;
		std::function<void(QMessageBox &)>		change;
	} cases[] = {
		{ "moved, details shown", true, QPoint(20, 30), showDetails },
		{ "moved, a new text", true, QPoint(40, 10), newText },
		{ "moved, a check box given", true, QPoint(30, 50), checkBox },
		{ "moved near the corner, details shown", true, nearCorner, showDetails },
		{ "not moved, details shown", false, QPoint(), showDetails },
		{ "not moved, a new text", false, QPoint(), newText },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QWidget window;
		window.resize(600, 400);
		window.show();
		QMessageBox box(QMessageBox::Question, "Extract package", "Extract the package and replace its files?",
			QMessageBox::Yes | QMessageBox::No, &window);
		box.setDetailedText(files);
		box.setProperty("shownText", box.text());
		QStringList found;
		whileShown(box, [&]() {
			if (c.moved) {
				box.move(c.to);
				settle();
			}
			const QRect before = box.frameGeometry();
			c.change(box);
			settle();
			found = faults(box);
			const QRect after = box.frameGeometry();
			if (c.moved) {
				// where the user put it, as far as the screen allows
				const QPoint kept(std::min(before.x(), available.right() + 1 - after.width()),
					std::min(before.y(), available.bottom() + 1 - after.height()));
				if (after.topLeft() != kept)
					found << QString("moved from %1,%2 to %3,%4 instead of %5,%6").arg(before.x()).arg(before.y())
						.arg(after.x()).arg(after.y()).arg(kept.x()).arg(kept.y());
			}
			else
				found << placeFaults(box, window);
		});
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}


// The text of a check box shown in lines breaks at its blanks only: none of its words (each narrower than the
// box) is broken, at any font size, beside a short text or a long path, also for a short text such as "Do not
// show again".
TEST(ScreenFitMessageBox, CheckBoxTextBreaksBetweenWords) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString path = "The project could not be saved in '/home/user/" + QString("Sanierung_Altbau_Nord_2026/").repeated(8)
		+ "Wall.k6p': No space left on device.";
	const QStringList checks = { "Do not show again", "Do not show this dialog again.",
		"Do not ask again before saving a project into a folder of another user",
		QString::fromUtf8("Diesen Dialog nicht mehr anzeigen, bis das Projekt neu ge\u00F6ffnet wird") };
	for (const QString & text : { QString("Saved."), path }) {
		for (double scale : { 1.0, 1.5, 2.0 }) {
			for (const QString & checkText : checks) {
				SCOPED_TRACE(QString("%1 at %2x: %3").arg(text.left(10)).arg(scale).arg(checkText.left(20)).toStdString());
				QWidget window;
				window.resize(600, 400);
				window.show();
				QMessageBox box(QMessageBox::Information, "Save project", text, QMessageBox::Ok, &window);
				QFont font = box.font();
				font.setPixelSize(static_cast<int>(std::max(font.pixelSize(), QFontInfo(font).pixelSize()) * scale));
				box.setFont(font);
				box.setProperty("shownText", text);
				box.setCheckBox(new QCheckBox(checkText));
				QStringList found;
				whileShown(box, [&]() {
					found = faults(box);
					QCheckBox * check = box.checkBox();
					// (the whole text, or the lines before an ellipsis that ends a text too long for the screen)
					QStringList lines = check->text().split('\n');
					const bool elided = !check->toolTip().isEmpty() && check->text().endsWith(QChar(0x2026));
					if (elided)
						lines.removeLast();
					const QString joined = lines.join(' ');
					if (joined != checkText && !checkText.startsWith(joined + ' '))
						found << "check box text broken inside a word: " + QString(check->text()).replace('\n', '|');
					QDir().mkpath(KORVINA_SCREENSHOT_DIR);
					box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + QString("/ScreenFitMessageBox_checkBoxWords_%1_x%2_%3.png")
						.arg(text == path ? "path" : "short").arg(scale).arg(checkText.left(14).replace(QRegularExpression("[^A-Za-z0-9]+"), "_")));
				});
				EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
			}
		}
	}
}


// A box given texts that scroll and a check box while it shows takes its first size back once they are
// taken away again.
TEST(ScreenFitMessageBox, FirstSizeBackWhenTheTextsThatScrollGo) {
	Panelo::installScreenFit(QCoreApplication::instance());
	QString infoLines;
	for (int i = 1; i <= 200; ++i)
		infoLines += QString("Material %1 was replaced by its newer version.\n").arg(i);
	infoLines.chop(1);
	const QString path = "Keep a copy in '/home/user/" + QString("ProjektSanierungAltbauNordfassade").repeated(12) + "'";
	QWidget window;
	window.resize(600, 400);
	window.show();
	QMessageBox box(QMessageBox::Warning, "Save", "The project could not be saved.", QMessageBox::Ok, &window);
	box.setProperty("shownText", box.text());
	QStringList found;
	whileShown(box, [&]() {
		const QSize first = box.size();
		for (int round = 0; round < 3; ++round) {
			box.setCheckBox(new QCheckBox(path));
			box.setInformativeText(infoLines);
			settle();
			box.setInformativeText(QString());
			box.setCheckBox(nullptr);
			settle();
			if (box.size() != first)
				found << QString("round %1: %2x%3, first %4x%5").arg(round).arg(box.width()).arg(box.height())
					.arg(first.width()).arg(first.height());
		}
		found << faults(box);
	});
	EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}


// Texts whose words are joined by blanks of every kind (a file name copied from a document title holds
// no-break spaces, a number figure spaces), short words and long ones, in the text or the informative text,
// at the font sizes of a small screen at a large scale: no line runs past its label's edge and no label is
// cut at its bottom (a text taller than the screen scrolls).
TEST(ScreenFitMessageBox, NoLineCutWhateverBlanksJoinItsWords) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const struct Blank {
		const char *	name;
		QChar			blank;
	} blanks[] = {
		{ "space", QChar(' ') }, { "no-break space", QChar(0x00A0) }, { "figure space", QChar(0x2007) },
		{ "narrow no-break space", QChar(0x202F) }, { "thin space", QChar(0x2009) }, { "tab", QChar('\t') },
	};
	const struct Words {
		const char *	name;
		QStringList		words;
		int				repeats;
	} wordSets[] = {
		{ "document title", QString::fromUtf8("Sanierung Altbau Nordfassade Variante 2 mit Innend\u00E4mmung und neuen "
			"Fenstern im Erdgeschoss").split(' '), 1 },
		{ "long words", QStringList{ "Waermebrueckenberechnung", "Feuchteschutznachweisverfahren", "Tauwasserbilanz" }, 3 },
		{ "forty phrases", QString::fromUtf8("Temperatur an der Innenoberfl\u00E4che").split(' '), 40 },
	};
	const struct Place {
		const char *	name;
		bool			informative;
		QString			before;
		QString			after;
	} places[] = {
		{ "file name", false, "The file '/home/anna/Projekte/", ".k6p' exists already. Replace it?" },
		{ "Windows folder", true, "It will be written to 'C:\\Users\\Anna\\Documents\\", "\\Wall.k6p'." },
	};
	for (const double scale : { 1.0, 1.5, 2.0 }) {
		for (const Blank & blank : blanks) {
			for (const Words & words : wordSets) {
				for (const Place & place : places) {
					const QString name = QString("%1, %2 joined by %3, font x%4").arg(place.name, words.name, blank.name).arg(scale);
					SCOPED_TRACE(name.toStdString());
					QStringList repeated;
					for (int i = 0; i < words.repeats; ++i)
						repeated << words.words;
					const QString text = place.before + repeated.join(blank.blank) + place.after;
					QWidget window;
					window.resize(600, 400);
					window.show();
					QMessageBox box(QMessageBox::Question, "Save project", place.informative ? "Save the project?" : text,
						QMessageBox::Yes | QMessageBox::No, &window);
					QFont font = box.font();
					font.setPixelSize(static_cast<int>(std::max(font.pixelSize(), QFontInfo(font).pixelSize()) * scale + 0.5));
					box.setFont(font);
					box.setProperty("shownText", box.text());
					if (place.informative) {
						box.setInformativeText(text);
						box.setProperty("shownInformative", text);
					}
					QStringList found;
					whileShown(box, [&]() {
						found = faults(box);
						QDir().mkpath(KORVINA_SCREENSHOT_DIR);
						box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_blanks_"
							+ QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + ".png");
					});
					EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
				}
			}
		}
	}
}



namespace {

using KorvinaTest::SizeRecorder;
using KorvinaTest::shownMessageBox;

} // namespace


// A box fitted to a long path (a chart exported to a folder that cannot be written, the file dialog's own
// question on a long name) takes one size and keeps it while it waits for the user, painted whole: a second of
// events after it has been shown changes its size no more. (The box's own sizing on a relayout gives it another
// size than the fit, and a fit that lays it out anew though nothing changed never came to rest.)
TEST(ScreenFitMessageBox, StaysStillOnceFitted) {
	Panelo::installScreenFit(QCoreApplication::instance());
	const QString joined = QString("Diagrammexport_").repeated(14) + "x.png";
	QString slashes = "/proc";
	for (char c = 'a'; c <= 'z'; ++c)
		slashes += QString("/") + c;
	slashes += "/zz/x.png";
	QTemporaryDir folder;
	ASSERT_TRUE(folder.isValid());
	const QString existing = folder.filePath(joined);
	{
		QFile file(existing);
		ASSERT_TRUE(file.open(QIODevice::WriteOnly));
	}
	const auto programsBox = [](const QString & text) {
		return [text](QWidget & over) { QMessageBox::warning(&over, "Export chart as image", text, QMessageBox::Ok); };
	};
	const struct Case {
		const char *						name;
		std::function<void(QWidget &)>		show;	// shows the box over the widget
		QString								text;	// the box's text
	} cases[] = {
		{ "a long name of joined words", programsBox("The chart could not be exported to '/proc/" + joined + "'."),
		  "The chart could not be exported to '/proc/" + joined + "'." },
		{ "a path of short parts", programsBox("The chart could not be exported to '" + slashes + "'."),
		  "The chart could not be exported to '" + slashes + "'." },
		{ "a short path", programsBox("The chart could not be exported to '/proc/x.png'."),
		  "The chart could not be exported to '/proc/x.png'." },
		{ "the file dialog's question on a long name", [&](QWidget & over) {
			QFileDialog dialog(&over, "Export chart as image", folder.path());
			dialog.setOption(QFileDialog::DontUseNativeDialog);
			dialog.setAcceptMode(QFileDialog::AcceptSave);
			dialog.selectFile(existing);
			QTimer::singleShot(0, &dialog, [&dialog]() { static_cast<QDialog &>(dialog).accept(); });
			dialog.exec();
		  }, joined + " already exists.\nDo you want to replace it?" },
	};
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// (a program's main window nearly as large as the screen, the box over a part of it)
		QWidget window;
		window.resize(available.size() * 9 / 10);
		QWidget * chart = new QWidget(&window);
		chart->setGeometry(20, 20, window.width() / 2, window.height() / 2);
		window.show();
		QStringList found;
		bool seen = false;
		QTimer poll;
		QObject::connect(&poll, &QTimer::timeout, [&]() {
			QMessageBox * box = shownMessageBox();
			if (box == nullptr || seen)
				return;
			seen = true;
			settle();
			box->setProperty("shownText", c.text);
			SizeRecorder recorder(box);
			QElapsedTimer clock;
			clock.start();
			while (clock.elapsed() < 1000)
				QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
			if (!recorder.sizes().isEmpty()) {
				QStringList sizes;
				for (const QSize & s : recorder.sizes().mid(0, 6))
					sizes << QString("%1x%2").arg(s.width()).arg(s.height());
				found << QString("%1 size changes while shown: %2").arg(recorder.sizes().size()).arg(sizes.join(", "));
			}
			found << faults(*box);
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			// (on a window system as the screen shows it: a box whose window is larger than what it paints shows so)
			const QRect frame = box->frameGeometry();
			const QPixmap shot = QGuiApplication::platformName() == "xcb"
				? box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : box->grab();
			shot.save(QString(KORVINA_SCREENSHOT_DIR) + "/ScreenFitMessageBox_stillOnceFitted_"
				+ QString(c.name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") + "_" + QString::number(available.width())
				+ "x" + QString::number(available.height()) + ".png");
			box->reject();
			// (the file dialog stays open once its question is answered No)
			if (QFileDialog * dialog = chart->findChild<QFileDialog *>())
				dialog->reject();
		});
		poll.start(20);
		c.show(*chart);
		EXPECT_TRUE(seen);
		EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
	}
}
