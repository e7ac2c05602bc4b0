#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <Panelo/Dialogs.h>

// The standard question box shows exactly the buttons asked for and returns the one chosen.
TEST(DialogsQuestion, StandardBoxReturnsTheChosenButton) {
	Panelo::Dialogs::hooks().questionWithButtons = Panelo::Dialogs::defaultHooks().questionWithButtons;

	struct Seen {
		QString							title;
		QString							text;
		QMessageBox::StandardButtons	buttons;
	} seen;
	QTimer::singleShot(0, [&seen]() {
		QMessageBox * box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
		ASSERT_NE(nullptr, box);
		seen.title = box->windowTitle();
		seen.text = box->text();
		seen.buttons = box->standardButtons();
		box->button(QMessageBox::Discard)->click();
	});

	const QMessageBox::StandardButton answer = Panelo::Dialogs::questionWithButtons(nullptr, "Closing",
		"Save first?", QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);

	EXPECT_EQ(QMessageBox::Discard, answer);
	EXPECT_EQ("Closing", seen.title);
	EXPECT_EQ("Save first?", seen.text);
	EXPECT_EQ(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, seen.buttons);
}


// A box of a short text and a long title is as wide as its whole title needs in the title bar
// (the window system cuts the title of a narrower one), for each kind of box the editor shows.
TEST(DialogsQuestion, BoxesAreWideEnoughForTheirTitle) {
	const Panelo::Dialogs::Hooks saved = Panelo::Dialogs::hooks();
	Panelo::Dialogs::hooks() = Panelo::Dialogs::defaultHooks();
	const QString title = "Invalid input in the interval table of the schedule";
	enum Kind { Critical, Information, Question };
	for (const Kind kind : { Critical, Information, Question }) {
		SCOPED_TRACE(kind);
		int width = 0;
		int titleWidth = 0;
		QTimer::singleShot(0, [&width, &titleWidth]() {
			QMessageBox * box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
			ASSERT_NE(nullptr, box);
			QFont bold = box->font();
			bold.setBold(true);
			titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
			width = box->width();
			box->buttons().first()->click();
		});
		switch (kind) {
			case Critical:		Panelo::Dialogs::critical(nullptr, title, "Invalid duration."); break;
			case Information:	Panelo::Dialogs::information(nullptr, title, "Done."); break;
			case Question:		Panelo::Dialogs::question(nullptr, title, "Go on?"); break;
		}
		ASSERT_GT(titleWidth, 0);
		// the title with room for the title bar's icon and buttons
		EXPECT_GT(width, titleWidth + 100);
	}
	Panelo::Dialogs::hooks() = saved;
}
