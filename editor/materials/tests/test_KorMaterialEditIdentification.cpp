/*
 * Loads materials into KorMaterialEditWidget, reads or changes its controls by object name, and
 * compares the shown and stored identification data with what was loaded. The full path is
 * setLanguage(), setMaterial(), an optional change to a control, updateMaterial() and then
 * material(); roundTrip() runs it without a change. The materials are thermalMaterial() with or
 * without identification fields overwritten. Where one widget takes several materials in turn, the
 * expectations also cover that nothing of the earlier one stays behind.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <KorvinaTest/ScratchDir.h>

#include "KorMaterialEditWidget.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

namespace {

// Looks a control up by type and object name. A failed lookup is recorded with the name and null
// is returned; EXPECT_NE is used because the ASSERT_ macros cannot stand in a function that
// returns a value.
template <typename T>
T * child(QWidget & w, const char * name) {
	T * c = w.findChild<T *>(name);
	EXPECT_NE(nullptr, c) << name;
	return c;
}

/*! Loads the material into a fresh widget of the language and stores the controls back. */
PORA::Material roundTrip(const PORA::Material & m, const std::string & langId, KorMaterialEditWidget * widget = nullptr) {
	// Built even when the caller passes a widget, but then left unused. A caller passes its own
	// widget when it wants to look at the controls afterwards, since this one is gone on return.
	KorMaterialEditWidget own(nullptr);
	KorMaterialEditWidget & w = widget != nullptr ? *widget : own;
	w.setLanguage(langId, nullptr);
	w.setMaterial(m);
	// Writes the controls back into the widget's material. Without this call material() would not
	// reflect what the controls hold, and the round trip would prove nothing.
	w.updateMaterial();
	return w.material();
}

} // namespace


TEST(KorMaterialEditIdentification, DatesShowInTheLanguagesFormatAndAreStoredDotted) {
	PORA::Material m = thermalMaterial();
	m.m_identification.m_date = "05.03.2019";
	m.m_identification.m_productionDate = "01.01.2000";
	m.m_identification.m_samplingDate = "";
	struct Case {
		const char *	m_lang;
		const char *	m_shown;
	};
	// 5 March 2019 tells the orders apart: day first gives 05.03., month first gives 03/05/.
	// French expects the same month-first text as English.
	const Case cases[] = { { "de", "05.03.2019" }, { "en", "03/05/2019" }, { "fr", "03/05/2019" } };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_lang);
		KorMaterialEditWidget w(nullptr);
		const PORA::Material stored = roundTrip(m, c.m_lang, &w);
		EXPECT_EQ(c.m_shown, child<QDateEdit>(w, "dateEditNormal")->text().toStdString());
		// The stored form stays dotted with the day first, also when the control shows 03/05/2019.
		EXPECT_EQ("05.03.2019", stored.m_identification.m_date);
		// 1 January 2000 is a date like any other; no date stays no date
		EXPECT_EQ("01.01.2000", stored.m_identification.m_productionDate);
		EXPECT_EQ("", stored.m_identification.m_samplingDate);
		EXPECT_TRUE(child<QDateEdit>(w, "dateEditSampling")->text().trimmed().isEmpty());
	}

	// dates of an earlier material do not linger
	KorMaterialEditWidget w(nullptr);
	// The first call fills the date controls, the second loads thermalMaterial() without dates
	// into the same widget. A control not reset in between would hand 05.03.2019 on to the second
	// material.
	roundTrip(m, "en", &w);
	const PORA::Material noDates = roundTrip(thermalMaterial(), "en", &w);
	EXPECT_EQ("", noDates.m_identification.m_date);
	EXPECT_EQ("", noDates.m_identification.m_productionDate);
}


TEST(KorMaterialEditIdentification, CommentPagesFollowTheLanguage) {
	PORA::Material m = thermalMaterial();
	m.m_identification.m_comments.setString("English text", "en");
	m.m_identification.m_comments.setString("Deutscher Text", "de");
	m.m_identification.m_comments.setString("Testo italiano", "it");

	KorMaterialEditWidget en(nullptr);
	en.setLanguage("en", nullptr);
	QTabWidget * tabs = child<QTabWidget>(en, "tabWidgetComment");
	// The pages are there before any material is loaded, so they depend on the language alone.
	// ASSERT, because the tab texts are read by index next.
	ASSERT_EQ(2, tabs->count());
	EXPECT_EQ("en", tabs->tabText(0));
	EXPECT_EQ("it", tabs->tabText(1));
	en.setMaterial(m);
	EXPECT_EQ("English text", child<QPlainTextEdit>(en, "plainTextEditCommentCurrentLang")->toPlainText());
	// The blanks around the text are expected to be gone after storing.
	child<QPlainTextEdit>(en, "plainTextEditCommentCurrentLang")->setPlainText("  Edited English  ");
	en.updateMaterial();
	EXPECT_EQ("Edited English", en.material().m_identification.m_comments.string("en", false));
	// The English editor has only the pages en and it, so the German text has no control here and
	// must pass through updateMaterial() untouched.
	EXPECT_EQ("Deutscher Text", en.material().m_identification.m_comments.string("de", false));
	EXPECT_EQ("Testo italiano", en.material().m_identification.m_comments.string("it", false));

	KorMaterialEditWidget de(nullptr);
	de.setLanguage("de", nullptr);
	tabs = child<QTabWidget>(de, "tabWidgetComment");
	ASSERT_EQ(3, tabs->count());
	EXPECT_EQ(QStringList({ "de", "en", "it" }), QStringList({ tabs->tabText(0), tabs->tabText(1), tabs->tabText(2) }));
	de.setMaterial(m);
	EXPECT_EQ("Deutscher Text", child<QPlainTextEdit>(de, "plainTextEditCommentCurrentLang")->toPlainText());
	EXPECT_EQ("English text", child<QPlainTextEdit>(de, "plainTextEditCommentEnglish")->toPlainText());
	EXPECT_EQ("Testo italiano", child<QPlainTextEdit>(de, "plainTextEditComment3rdLang")->toPlainText());
}


TEST(KorMaterialEditIdentification, ExtendedIdentificationSurvivesLoadingAndStoring) {
	PORA::Material m = thermalMaterial();
	PORA::MaterialIdentification & id = m.m_identification;
	id.m_investigator = "Lab team";
	id.m_sampleID = "S-17";
	id.m_samplingMethod = 2;
	id.m_country = "Germany";
	id.m_testedVariant.setString("Variant B", "en");
	id.m_uDirection = "radial";
	id.m_copyright = "Example lab";
	id.m_useInstead = 4711;
	id.m_aquisitionID = 12;
	id.m_frostDamageCheck = 0;
	id.m_qualityFlags = 5;
	id.m_hatching = 5;
	// Given out of order; the stored list is expected in ascending order, 0, 3, 17.
	id.m_dbTypes = { 3, 0, 17 };
	id.m_flags = PORA::MaterialIdentification::WOOD | PORA::MaterialIdentification::LIQUID;
	id.m_useNotes.setString("Indoor only", "en");

	const PORA::Material stored = roundTrip(m, "en");
	const PORA::MaterialIdentification & s = stored.m_identification;
	// Name and category are not set in this test; they come from thermalMaterial() and must
	// survive beside the extended fields.
	EXPECT_EQ("Lime plaster", s.m_name.string("en", false));
	EXPECT_EQ(2, s.m_category.m_categories[0]);
	EXPECT_EQ("Lab team", s.m_investigator);
	EXPECT_EQ("S-17", s.m_sampleID);
	EXPECT_EQ(2, s.m_samplingMethod);
	EXPECT_EQ("Germany", s.m_country);
	EXPECT_EQ("Variant B", s.m_testedVariant.string("en", false));
	EXPECT_EQ("radial", s.m_uDirection);
	EXPECT_EQ("Example lab", s.m_copyright);
	EXPECT_EQ(4711, s.m_useInstead);
	EXPECT_EQ(12, s.m_aquisitionID);
	EXPECT_EQ(0, s.m_frostDamageCheck);
	EXPECT_EQ(5u, s.m_qualityFlags);
	EXPECT_EQ(5, s.m_hatching);
	EXPECT_EQ(std::vector<int>({ 0, 3, 17 }), s.m_dbTypes);
	EXPECT_EQ(unsigned(PORA::MaterialIdentification::WOOD | PORA::MaterialIdentification::LIQUID), s.m_flags);
	EXPECT_EQ("Indoor only", s.m_useNotes.string("en", false));
}


TEST(KorMaterialEditIdentification, ValuesWithoutEntryAreKept) {
	KorMaterialEditWidget w(nullptr);
	w.setLanguage("en", nullptr);
	PORA::Material first = thermalMaterial();
	// Selects an entry first. The next material's method 9 has none, so the combo box must drop to
	// -1 rather than go on showing the selection for 3.
	first.m_identification.m_samplingMethod = 3;
	w.setMaterial(first);

	PORA::Material m = thermalMaterial();
	m.m_identification.m_samplingMethod = 9;
	m.m_identification.m_hatching = 40;
	m.m_identification.m_category = PORA::MaterialCategory(0, 0, 0);
	w.setMaterial(m);
	EXPECT_EQ(-1, child<QComboBox>(w, "comboBoxSamplingMethod")->currentIndex());
	EXPECT_EQ(-1, child<QComboBox>(w, "comboBoxCategoryFirst")->currentIndex());
	w.updateMaterial();
	// With no entry selected, storing must leave the loaded number alone: 9 stays 9 and does not
	// become -1 or the 3 of the first material.
	EXPECT_EQ(9, w.material().m_identification.m_samplingMethod);
	EXPECT_EQ(40, w.material().m_identification.m_hatching);
	EXPECT_EQ(0, w.material().m_identification.m_category.m_categories[0]);

	// choosing an entry stores it
	child<QComboBox>(w, "comboBoxCategoryFirst")->setCurrentIndex(4);
	w.updateMaterial();
	// Category numbers start one above the combo box index, so index 4 is stored as 5. Category 0
	// therefore has no entry and shows as -1.
	EXPECT_EQ(5, w.material().m_identification.m_category.m_categories[0]);
}


TEST(KorMaterialEditIdentification, ImagePreviewResolvesAgainstTheMaterialsDirectory) {
	KorvinaTest::ScratchDir dir;
	QImage image(40, 20, QImage::Format_RGB32);
	image.fill(Qt::red);
	dir.write("materials/notes.png", "no picture");
	// QImage::save() creates no folders, so the materials folder must exist by now; the text file
	// written before lies in the same one.
	ASSERT_TRUE(image.save(QString::fromStdString(dir.path("materials/photo.png"))));

	PORA::Material m = thermalMaterial();
	// No material file is written here; only the folder of this path matters, against which
	// "photo.png" becomes materials/photo.png.
	m.m_filename = ZEK::Path(dir.path("materials/plaster.m6"));
	struct Case {
		const char *	m_image;
		bool			m_picture;
		const char *	m_text;
	};
	// One widget takes the rows in order, so the picture must replace the "No image" text, and the
	// row after it must clear the picture again.
	const Case cases[] = {
		{ "", false, "No image" },
		{ "photo.png", true, "" },
		{ "notes.png", false, "Image cannot be loaded" },
		{ "missing.png", false, "Image cannot be loaded" },
	};
	KorMaterialEditWidget w(nullptr);
	w.setLanguage("en", nullptr);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_image);
		m.m_identification.m_image = ZEK::Path(c.m_image);
		w.setMaterial(m);
		QLabel * preview = child<QLabel>(w, "labelMaterialImagePreview");
		EXPECT_EQ(c.m_picture, !preview->pixmap(Qt::ReturnByValue).isNull());
		EXPECT_EQ(c.m_text, preview->text().toStdString());
	}
	// typing a path refreshes the preview
	child<QLineEdit>(w, "lineEditMaterialImage")->setText("notes.png");
	EXPECT_EQ("Image cannot be loaded", child<QLabel>(w, "labelMaterialImagePreview")->text());
}
