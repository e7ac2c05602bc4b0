#include <gtest/gtest.h>

#include <QLineEdit>

#include <Panelo/LanguageHandler.h>

#include "DateTimeValidator.h"

TEST(DateTimeValidator, ReadableDatesAreAcceptableOthersColourTheField) {
	QLineEdit edit;
	const QColor normalBase = edit.palette().color(QPalette::Base);
	DateTimeValidator * validator = new DateTimeValidator(&edit);
	EXPECT_EQ(validator->parent(), &edit);
	const struct {
		const char *		text;
		QValidator::State	state;
	} cases[] = {
		{ "01.01.2020 00:00:00", QValidator::Acceptable },
		{ "1.2.2007 13:05:59", QValidator::Acceptable },
		{ "31.12.1999 23:59:59", QValidator::Acceptable },
		{ "01.13.2020 00:00:00", QValidator::Intermediate },
		{ "01.01.2020 24:00:00", QValidator::Intermediate },
		{ "01.01.20", QValidator::Intermediate },
		{ "", QValidator::Intermediate },
		{ "tomorrow", QValidator::Intermediate },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		QString text(c.text);
		int pos = 0;
		EXPECT_EQ(validator->validate(text, pos), c.state);
		EXPECT_EQ(text, QString(c.text));
		const QColor base = edit.palette().color(QPalette::Base);
		if (c.state == QValidator::Acceptable)
			EXPECT_EQ(base, normalBase);
		else
			for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
				EXPECT_EQ(edit.palette().color(g, QPalette::Base), QColor("#ff7777"));
	}
	// typing is never blocked: the line edit takes every text
	edit.setValidator(validator);
	edit.setText("3");
	EXPECT_EQ(edit.text(), QString("3"));
	EXPECT_FALSE(edit.hasAcceptableInput());
	edit.setText("03.04.2021 05:06:07");
	EXPECT_TRUE(edit.hasAcceptableInput());
}


// A complete date that does not exist (a day past the month's end, 29 February: the years have 365
// days, hour 24, minute or second 60, month 13) is refused with its reason, never taken as the
// date it would be carried to; every month's last day is taken. A text typed half-way is red
// without a reason.
TEST(DateTimeValidator, ADateThatDoesNotExistIsRefusedWithItsReason) {
	QLineEdit edit;
	DateTimeValidator * validator = new DateTimeValidator(&edit);
	const int lastDay[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
	auto check = [&](const QString & text, QValidator::State state) {
		SCOPED_TRACE(text.toStdString());
		QString input = text;
		int pos = 0;
		EXPECT_EQ(validator->validate(input, pos), state);
		const QString reason = Panelo::LanguageHandler::refusedText(&edit);
		if (state == QValidator::Acceptable)
			EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
		else
			EXPECT_TRUE(reason.contains("\"" + text + "\"")
				&& reason.contains("no date and time that exists")) << reason.toStdString();
	};
	for (const int year : { 2019, 2020, 2025 }) {
		for (int month = 1; month <= 12; ++month) {
			check(QString("%1.%2.%3 0:00:00").arg(lastDay[month - 1], 2, 10, QChar('0')).arg(month, 2, 10, QChar('0'))
				.arg(year), QValidator::Acceptable);
			check(QString("%1.%2.%3 0:00:00").arg(lastDay[month - 1] + 1, 2, 10, QChar('0'))
				.arg(month, 2, 10, QChar('0')).arg(year), QValidator::Intermediate);
		}
	}
	for (const char * text : { "01.01.2020 24:00:01", "01.01.2020 0:60:00", "01.01.2020 0:00:60", "01.13.2020 0:00:00",
							   "00.01.2020 0:00:00" })
		check(text, QValidator::Intermediate);
	// typed half-way: no reason yet, and a text mended is taken again
	QString input = "31.02.20";
	int pos = 0;
	EXPECT_EQ(validator->validate(input, pos), QValidator::Intermediate);
	EXPECT_TRUE(Panelo::LanguageHandler::refusedText(&edit).isEmpty());
	check("28.02.2020 0:00:00", QValidator::Acceptable);
}
