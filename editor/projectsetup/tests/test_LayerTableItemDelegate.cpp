// The thickness editor of the wizard's layer table: the layer rule (finite, > 0, at most 10 m) and
// the program's number convention, on an English and on a German desktop.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <Panelo/LanguageHandler.h>

#include "LayerTableItemDelegate.h"

TEST(LayerTableItemDelegate, LayerRuleIsFiniteAboveZeroAndAtMostTenMetres) {
	const struct { double thickness; bool valid; } rows[] = {
		{ 0.015, true }, { 1e-6, true }, { 10, true }, { 10.0000001, false }, { 24, false }, { 0, false },
		// below the solver's smallest cell width
		{ 9.99e-7, false }, { 1e-13, false }, { 5e-324, false },
		{ -0.1, false }, { std::numeric_limits<double>::quiet_NaN(), false },
		{ std::numeric_limits<double>::infinity(), false },
	};
	for (const auto & row : rows)
		EXPECT_EQ(LayerTableItemDelegate::isValidThickness(row.thickness), row.valid) << row.thickness;
}


TEST(LayerTableItemDelegate, TypedThicknessIsReadWithADecimalPointOnEveryDesktop) {
	std::vector<KORVINA::MaterialReference> materials;
	// the text typed over "0.100", the thickness then, and a part of the reason of a refused text
	const struct { const char * typed; double thickness; const char * reason; } cases[] = {
		{ "0.015", 0.015, nullptr },
		{ "0.240", 0.24, nullptr },
		{ "0.2405", 0.2405, nullptr },			// more decimals than shown: taken as typed
		{ "0.000125", 0.000125, nullptr },
		{ " 2.4e-1 ", 0.24, nullptr },
		{ "10", 10, nullptr },
		{ "0.1234567", 0.1, "more than 6 decimals" },	// never rounded behind the user's back
		{ "0,24", 0.1, "decimal point" },
		{ "0.24e", 0.1, "\"0.24e\" is no number" },
		{ "", 0.1, "needs a thickness" },
		{ "24", 0.1, "\"24\" is out of the layer's range" },
		{ "0", 0.1, "out of the layer's range" },
		{ "-0.1", 0.1, "out of the layer's range" },
		{ "nan", 0.1, "Not taken" },
		// thinner than a cell of the solver: never taken to be shown as "0.000"
		{ "0.000001", 1e-6, nullptr },
		{ "1e-13", 0.1, "below the smallest cell width of 0.001 mm" },
		{ "0.0000000000009", 0.1, "below the smallest cell width of 0.001 mm" },
		{ "1e-300", 0.1, "below the smallest cell width of 0.001 mm" },
		{ "0.0000009", 0.1, "below the smallest cell width of 0.001 mm" },
		// more decimals than the table keeps: refused however close the text lies to its rounded number
		{ "0.0000010000001", 0.1, "more than 6 decimals" },
		{ "9.9999999999", 0.1, "more than 6 decimals" },	// shown as 10.000, never stored so
		{ "0.10000000001", 0.1, "more than 6 decimals" },
		{ "inf", 0.1, "Not taken" },
	};
	for (const bool german : { false, true }) {
		SCOPED_TRACE(german ? "German desktop" : "English desktop");
		// the program's number convention, as the editor sets it at its start
		Panelo::LanguageHandler::setNumberConvention();
		if (german) {
			// as the editor starts on a German desktop
			std::setlocale(LC_ALL, "de_DE.UTF-8");
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
			Panelo::LanguageHandler::instance().installTranslator("de");
		}
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string("\"") + c.typed + "\"");
			std::vector<KorWizardSeedLayer> layers(1);
			layers[0].m_thickness = 0.1;
			LayerTableItemDelegate delegate(&materials, &layers, nullptr);
			QStandardItemModel model(1, 2);
			model.setData(model.index(0, 0), "0.100");
			QWidget parent;
			QWidget * editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
			QLineEdit * edit = qobject_cast<QLineEdit *>(editor);
			ASSERT_NE(edit, nullptr);
			EXPECT_EQ(edit->text(), QString("0.100"));
			edit->selectAll();
			QTest::keyClicks(edit, c.typed);
			if (QString(c.typed).isEmpty())
				QTest::keyClick(edit, Qt::Key_Delete);
			const QString reason = Panelo::LanguageHandler::refusedText(edit);
			delegate.setModelData(editor, &model, model.index(0, 0));
			EXPECT_DOUBLE_EQ(layers[0].m_thickness, c.thickness);
			if (c.reason == nullptr) {
				EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
				EXPECT_EQ(model.index(0, 0).data().toString(), LayerTableItemDelegate::thicknessText(c.thickness));
			}
			else {
				// the field is marked with its reason, the cell and the layer keep their number, and
				// the editor keeps the text over the layer's number
				EXPECT_TRUE(reason.contains(c.reason)) << reason.toStdString();
				EXPECT_EQ(LayerTableItemDelegate::refusal(c.typed), reason);
				EXPECT_EQ(model.index(0, 0).data().toString(), QString("0.100"));
				delegate.setEditorData(editor, model.index(0, 0));
				EXPECT_EQ(edit->text(), QString(c.typed).trimmed());
			}
		}
		if (german) {
			Panelo::LanguageHandler::instance().installTranslator("en");
			std::setlocale(LC_ALL, "C");
		}
	}
}


// A layer imported thinner than the table shows keeps its thickness when its editor is left
// without typing, and opens with the digits it needs.
TEST(LayerTableItemDelegate, UntouchedEditorLeavesAnImportedThicknessAsItIs) {
	std::vector<KORVINA::MaterialReference> materials;
	std::vector<KorWizardSeedLayer> layers(1);
	layers[0].m_thickness = 0.0000125;
	LayerTableItemDelegate delegate(&materials, &layers, nullptr);
	QStandardItemModel model(1, 2);
	QWidget parent;
	QWidget * editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
	QLineEdit * edit = qobject_cast<QLineEdit *>(editor);
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->text(), LayerTableItemDelegate::thicknessText(0.0000125));
	delegate.setModelData(editor, &model, model.index(0, 0));
	EXPECT_DOUBLE_EQ(layers[0].m_thickness, 0.0000125);
	EXPECT_FALSE(model.index(0, 0).data().isValid());
}
