// The thickness editor of the wizard's layer table: the layer rule (finite, > 0, at most 10 m) and
// the program's number convention, on an English and on a German desktop.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <Panelo/LanguageHandler.h>

#include "LayerTableItemDelegate.h"

TEST(LayerTableItemDelegate, LayerRuleIsFiniteAboveZeroAndAtMostTenMetres) {
	const struct { double thickness; bool valid; } rows[] = {
		{ 0.015, true }, { 1e-6, true }, { 10, true }, { 10.0000001, false }, { 24, false }, { 0, false },
		{ -0.1, false }, { std::numeric_limits<double>::quiet_NaN(), false },
		{ std::numeric_limits<double>::infinity(), false },
	};
	for (const auto & row : rows)
		EXPECT_EQ(LayerTableItemDelegate::isValidThickness(row.thickness), row.valid) << row.thickness;
}


TEST(LayerTableItemDelegate, TypedThicknessIsReadWithADecimalPointOnEveryDesktop) {
	std::vector<KORVINA::MaterialReference> materials;
	for (const bool german : { false, true }) {
		SCOPED_TRACE(german ? "German desktop" : "English desktop");
		if (german) {
			// as the editor starts on a German desktop
			std::setlocale(LC_ALL, "de_DE.UTF-8");
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
			Panelo::LanguageHandler::instance().installTranslator("de");
		}
		std::vector<KorWizardSeedLayer> layers(1);
		layers[0].m_thickness = 0.1;
		LayerTableItemDelegate delegate(&materials, &layers, nullptr);
		QStandardItemModel model(1, 2);
		QWidget parent;
		QWidget * editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
		QDoubleSpinBox * spin = qobject_cast<QDoubleSpinBox *>(editor);
		ASSERT_NE(spin, nullptr);
		EXPECT_EQ(spin->text(), QString("0.100"));
		EXPECT_EQ(spin->maximum(), LayerTableItemDelegate::MAX_THICKNESS);
		for (const char * typed : { "0.015", "0.240" }) {
			spin->findChild<QLineEdit *>()->setText(typed);
			delegate.setModelData(editor, &model, model.index(0, 0));
			EXPECT_DOUBLE_EQ(layers[0].m_thickness, QString(typed).toDouble()) << typed;
			EXPECT_EQ(model.index(0, 0).data().toString(), QString(typed));
		}
		// a thickness beyond the rule keeps the layer as it was
		spin->findChild<QLineEdit *>()->setText("24");
		delegate.setModelData(editor, &model, model.index(0, 0));
		EXPECT_DOUBLE_EQ(layers[0].m_thickness, 0.24);
		if (german) {
			Panelo::LanguageHandler::instance().installTranslator("en");
			std::setlocale(LC_ALL, "C");
		}
	}
}
