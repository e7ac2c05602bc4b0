#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <Panelo/Dialogs.h>

#include "KorReasonDialog.h"

namespace {

QString lines(int count) {
	QStringList l;
	for (int i = 1; i <= count; ++i)
		l << QString("Line %1.").arg(i);
	return l.join("\n");
}

} // namespace


// a text a standard message box shows whole keeps that box; a word wider than the screen or a
// list taller than it does not
TEST(KorReasonDialog, TextsAStandardBoxCannotShowAreTold) {
	const struct { const char * name; QString text; bool fitting; } cases[] = {
		{ "short sentence", "Please enter an ID name!", false },
		{ "long sentence of short words", QString("The interface cannot be assigned here. ").repeated(20), false },
		{ "word of 80 characters", "'" + QString(78, 'N') + "'", false },
		{ "word of 81 characters", "'" + QString(79, 'N') + "'", true },
		{ "path of 300 characters", "Cannot read '/home/" + QString(280, 'p') + "/wall.k6p'.", true },
		{ "25 lines", lines(25), false },
		{ "26 lines", lines(26), true },
		{ "2001 characters", QString("word ").repeated(400) + "x", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.fitting, KorReasonDialog::needsFitting(c.text));
	}
}


// once installed, the critical and information boxes of the whole editor show a long text in the
// fitting box and leave the others to the box they had
TEST(KorReasonDialog, FittingHooksTakeOverOnlyLongTexts) {
	Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
	QStringList standard, fitting;
	hooks.critical = [&](QWidget *, const QString & title, const QString &) { standard << "critical|" + title; };
	hooks.information = [&](QWidget *, const QString & title, const QString &) { standard << "information|" + title; };
	hooks.exec = [&](QDialog & dlg) {
		KorReasonDialog * box = dynamic_cast<KorReasonDialog *>(&dlg);
		EXPECT_NE(box, nullptr);
		if (box != nullptr)
			fitting << box->objectName() + "|" + box->windowTitle() + "|" + box->text()
					   + (box->findChild<QLabel *>("labelIcon") != nullptr ? "|icon" : "");
		return 0;
	};
	KorReasonDialog::installFittingHooks();
	const QString longText = "'" + QString(600, 'N') + "' is given twice in Interfaces.";
	Panelo::Dialogs::critical(nullptr, "Import error", "Short reason.");
	Panelo::Dialogs::critical(nullptr, "Import error", longText);
	Panelo::Dialogs::information(nullptr, "Import messages", "One line.");
	Panelo::Dialogs::information(nullptr, "Import messages", lines(200));
	EXPECT_EQ(standard, QStringList() << "critical|Import error" << "information|Import messages");
	EXPECT_EQ(fitting, QStringList() << "CriticalReasonDialog|Import error|" + longText + "|icon"
									 << "InformationReasonDialog|Import messages|" + lines(200) + "|icon");
	Panelo::Dialogs::restoreDefaults();
}
