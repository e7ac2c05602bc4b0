/*
 * Exercises small widgets without a user: clicks, action triggers and events are issued from code,
 * and the effect is read from signals, size hints, HTML or rendered pixels. The colour dialog is
 * replaced by a hook that answers at once, with an invalid colour standing for a cancelled dialog.
 * Two helper classes serve the stacked widget test, one as a page of known size and one as a
 * counter of layout requests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextList>
#include <QVBoxLayout>

#include <Panelo/ColorButton.h>
#include <Panelo/Dialogs.h>
#include <Panelo/MaterialCategoryName.h>
#include <Panelo/RichTextEditWidget.h>
#include <Panelo/SignalingTextEdit.h>
#include <Panelo/StackedWidgetResizable.h>

using Panelo::Dialogs;

namespace {

/*! A page with a fixed size hint. */
class Page : public QWidget {
public:
	explicit Page(QSize hint) : m_hint(hint) {}
	QSize sizeHint() const override { return m_hint; }
	// Half the hint keeps the two sizes apart: a 400x300 page has a minimum of 200x150, so a stack
	// that mixed them up would be noticed.
	QSize minimumSizeHint() const override { return m_hint / 2; }
	QSize m_hint;
};

/*! Counts the layout requests a widget receives. */
class LayoutRequests : public QObject {
public:
	// Returning false lets the event go on to the watched widget, which still has to handle it.
	bool eventFilter(QObject *, QEvent * e) override {
		if (e->type() == QEvent::LayoutRequest)
			++m_count;
		return false;
	}
	int m_count = 0;
};

} // namespace

TEST(StackedWidgetResizableTest, HintsFollowThePageOnShow) {
	QWidget parent;
	QVBoxLayout * lay = new QVBoxLayout(&parent);
	Panelo::StackedWidgetResizable * stack = new Panelo::StackedWidgetResizable(&parent);
	lay->addWidget(stack);
	const QSize empty = stack->sizeHint();
	EXPECT_EQ(stack->minimumSizeHint(), empty);

	Page * small = new Page(QSize(100, 50));
	Page * large = new Page(QSize(400, 300));
	stack->addWidget(small);
	stack->addWidget(large);
	// The first page added is the current one, so the stack reports 100x50 while the larger hidden
	// page is set to Ignored and claims no space.
	EXPECT_EQ(large->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
	EXPECT_EQ(stack->sizeHint(), QSize(100, 50));
	LayoutRequests requests;
	parent.installEventFilter(&requests);
	stack->setCurrentIndex(1);
	// Layout requests are posted, not sent, so the queue is delivered here before they are
	// counted.
	QCoreApplication::sendPostedEvents();
	EXPECT_EQ(stack->sizeHint(), QSize(400, 300));
	EXPECT_EQ(stack->minimumSizeHint(), QSize(200, 150));
	EXPECT_GE(requests.m_count, 1);
}

TEST(ColorButtonTest, PicksOnlyDifferentColours) {
	Panelo::ColorButton b;
	EXPECT_EQ(b.color(), QColor(Qt::red));
	QSignalSpy changed(&b, &Panelo::ColorButton::colorChanged);
	// A colour set from code changes the button without a signal; only a new choice in the dialog
	// emits one.
	b.setColor(Qt::blue);
	EXPECT_EQ(changed.count(), 0);

	QColor answer = Qt::blue;
	QColor initial;
	Dialogs::hooks().getColor = [&](const QColor & start, QWidget *, const QString &,
		QColorDialog::ColorDialogOptions o)
	{
		initial = start;
		EXPECT_TRUE(o & QColorDialog::DontUseNativeDialog);
		return answer;
	};
	b.click();					// the same colour
	EXPECT_EQ(initial, QColor(Qt::blue));
	answer = QColor();			// cancelled
	b.click();
	EXPECT_EQ(changed.count(), 0);
	answer = Qt::green;
	b.click();
	EXPECT_EQ(changed.count(), 1);
	EXPECT_EQ(b.color(), QColor(Qt::green));

	// a disabled button shows its background instead of the colour
	b.resize(60, 30);
	b.setEnabled(false);
	// Pixel (30, 15) is the centre of the 60x30 button.
	const QImage img = b.grab().toImage();
	EXPECT_NE(img.pixelColor(30, 15), QColor(Qt::green));
	b.setEnabled(true);
	EXPECT_EQ(b.grab().toImage().pixelColor(30, 15), QColor(Qt::green));
}

TEST(MaterialCategoryNameTest, NamesByIndex) {
	EXPECT_EQ(Panelo::materialCategoryName(0), "Coating");
	EXPECT_EQ(Panelo::materialCategoryName(5), "Insulation materials");
	EXPECT_EQ(Panelo::materialCategoryName(12), "Miscellaneous");
	// 13 and -1 lie just outside the indexes 0 to 12 and must give the fallback name instead of
	// reading past a list.
	EXPECT_EQ(Panelo::materialCategoryName(13), "Unknown");
	EXPECT_EQ(Panelo::materialCategoryName(-1), "Unknown");
}

TEST(RichTextEditWidgetTest, HtmlBodyHoldsOnlyTheBodyContent) {
	Panelo::RichTextEditWidget w;
	const QString empty = w.htmlBody();
	EXPECT_TRUE(empty.startsWith("\n"));
	EXPECT_FALSE(empty.contains("<body"));
	EXPECT_FALSE(empty.contains("</body>"));

	w.textEdit()->setHtml("<p>Plain <b>bold</b></p><ul><li>one</li></ul><p align=\"center\">mid</p>");
	const QString body = w.htmlBody();
	EXPECT_FALSE(body.contains("<body"));
	EXPECT_FALSE(body.contains("<head"));
	// Qt writes bold text as a styled span, so the b element put in does not come back as such.
	EXPECT_TRUE(body.contains("bold</span>"));
	EXPECT_TRUE(body.contains("<li"));
	EXPECT_TRUE(body.contains("align=\"center\""));
	EXPECT_FALSE(QIcon(":/gfx/master/textbold.png").isNull());
}

TEST(RichTextEditWidgetTest, FormatsListsAndColour) {
	Panelo::RichTextEditWidget w;
	w.textEdit()->setPlainText("alpha beta");
	QTextCursor c = w.textEdit()->textCursor();
	c.setPosition(2);
	w.textEdit()->setTextCursor(c);
	w.actionTextBold()->trigger();	// the word under the cursor
	QTextCursor check(w.textEdit()->document());
	// charFormat() describes the character before the cursor: position 3 looks at the 'p' of
	// "alpha", position 8 at the 'e' of "beta", which must not turn bold.
	check.setPosition(3);
	EXPECT_EQ(check.charFormat().fontWeight(), int(QFont::Bold));
	check.setPosition(8);
	EXPECT_NE(check.charFormat().fontWeight(), int(QFont::Bold));

	w.textStyle(4);
	ASSERT_NE(w.textEdit()->textCursor().currentList(), nullptr);
	EXPECT_EQ(w.textEdit()->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
	w.textStyle(0);
	EXPECT_EQ(w.textEdit()->textCursor().currentList(), nullptr);

	const QString before = w.textEdit()->toHtml();
	for (const char * size : { "0", "-3", "abc" })
		w.textSize(size);
	EXPECT_EQ(w.textEdit()->toHtml(), before);

	Dialogs::hooks().getColor = [](const QColor &, QWidget *, const QString &, QColorDialog::ColorDialogOptions) {
		return QColor();
	};
	// A newly built icon has another cache key, so an equal key shows that cancelling left the
	// action's icon alone.
	const qint64 iconKey = w.actionTextColor()->icon().cacheKey();
	w.textColor();
	EXPECT_EQ(w.textEdit()->toHtml(), before);
	EXPECT_EQ(w.actionTextColor()->icon().cacheKey(), iconKey);

	w.actionAlignCenter()->trigger();
	EXPECT_EQ(w.textEdit()->alignment(), Qt::AlignHCenter);
}

TEST(RichTextEditWidgetTest, FocusLossEmitsEditingFinished) {
	QWidget top;
	QVBoxLayout * lay = new QVBoxLayout(&top);
	Panelo::RichTextEditWidget * w = new Panelo::RichTextEditWidget(&top);
	QWidget * other = new QLineEdit(&top);
	lay->addWidget(w);
	lay->addWidget(other);
	top.show();
	QSignalSpy finished(w, &Panelo::RichTextEditWidget::editingFinished);
	QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
	// Sending the event straight to the editor makes the test independent of real window focus.
	// The text is not edited in between, so the signal follows each focus loss, not a change.
	QCoreApplication::sendEvent(w->textEdit(), &out);
	QCoreApplication::sendEvent(w->textEdit(), &out);
	EXPECT_EQ(finished.count(), 2);
}
