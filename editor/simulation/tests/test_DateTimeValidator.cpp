#include <gtest/gtest.h>

#include <QLineEdit>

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
