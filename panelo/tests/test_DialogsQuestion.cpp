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
