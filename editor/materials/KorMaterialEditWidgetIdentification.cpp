// Identification pages of the material editor: name, category, descriptions, dates and the
// extended identification.
#include "KorMaterialEditWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <Panelo/LanguageStringEditWidget1.h>

#include "KorGuiUtils.h"
#include "KorMaterialEditWidgetForm.h"

namespace {

// Used for writing only; reading goes through KorGuiUtils::parseDate, which has to understand this
// format for a changed date to be shown again.
const char * const DATE_FORMAT = "dd.MM.yyyy";

/*! Shows the date text; a text that is empty or cannot be read shows "no date". */
void setDate(QDateEdit * edit, const std::string & text) {
	// The minimum date doubles as the "no date" mark, which dateText relies on when it reads the
	// edit back.
	const QDate date = KorGuiUtils::parseDate(text);
	edit->setDate(date.isValid() ? date : edit->minimumDate());
}

/*! The date text of the edit; empty for "no date". A date the user left as it was shown keeps
	the text it was read from (two-digit years, texts that are no date). */
std::string dateText(const QDateEdit * edit, const std::string & stored) {
	// Repeats the choice made in setDate to find out which date the edit showed at first; the two
	// must stay in step, or an untouched edit would look changed.
	const QDate storedDate = KorGuiUtils::parseDate(stored);
	const QDate shown = storedDate.isValid() ? storedDate : edit->minimumDate();
	// This test has to come before the one for the minimum date. With the stored text "unknown"
	// the edit shows the minimum date, and leaving it there returns "unknown"; the other order
	// would wipe the text. Picking 5 March 2020 instead gives "05.03.2020".
	if (edit->date() == shown)
		return stored;
	if (edit->date() == edit->minimumDate())
		return std::string();
	return edit->date().toString(DATE_FORMAT).toStdString();
}

/*! Selects the entry of that value; a value without entry selects none. */
void selectByData(QComboBox * combo, int value) {
	// findData returns -1 for an unknown value, and index -1 clears the selection. storeSelected
	// then leaves the value alone, so a number the list does not know survives loading and
	// storing.
	combo->setCurrentIndex(combo->findData(value));
}

/*! Stores the value of the selected entry; without selection the value stays. */
void storeSelected(const QComboBox * combo, int & value) {
	if (combo->currentIndex() >= 0)
		value = combo->currentData().toInt();
}

// Blanks at both ends are dropped, so a field holding only blanks is stored as an empty string.
std::string trimmed(const QLineEdit * edit) {
	return edit->text().trimmed().toStdString();
}

std::string trimmed(const QPlainTextEdit * edit) {
	return edit->toPlainText().trimmed().toStdString();
}

} // namespace


// Loads the first identification page from m_material; storeDescriptions is its counterpart and
// must handle the same fields, or edits would be lost.
void KorMaterialEditWidget::updateDescriptions() {
	const PORA::MaterialIdentification & ident = m_material.m_identification;
	m_ui->widgetMaterialProducer->setMultiLanguageString(ident.m_producer);
	m_ui->widgetMaterialProductID->setMultiLanguageString(ident.m_productID);
	m_ui->widgetMaterialSource->setMultiLanguageString(ident.m_laboratory);

	m_ui->plainTextEditCommentCurrentLang->setPlainText(QString::fromStdString(ident.m_comments.string(m_langId, false)));
	// storeDescriptions makes the same test. If only one of them did, a page that is not shown
	// could overwrite the English comment with text that was never loaded.
	if (m_ui->tabWidgetComment->indexOf(m_ui->tabEnglish) >= 0)
		m_ui->plainTextEditCommentEnglish->setPlainText(QString::fromStdString(ident.m_comments.string("en", true)));
	m_ui->plainTextEditComment3rdLang->setPlainText(QString::fromStdString(ident.m_comments.string(m_thirdLangId, false)));

	setDate(m_ui->dateEditNormal, ident.m_date);
	setDate(m_ui->dateEditProduction, ident.m_productionDate);
	setDate(m_ui->dateEditSampling, ident.m_samplingDate);
}


// Loads the extended page from m_material. Multi-language widgets take the whole string with its
// languages, while the plain text edits show the text for m_langId only.
void KorMaterialEditWidget::updateExtendedIdentification() {
	const PORA::MaterialIdentification & ident = m_material.m_identification;
	m_ui->widgetMaterialDisplayName->setMultiLanguageString(ident.m_displayName);
	m_ui->plainTextEditShortProductDescription->setPlainText(QString::fromStdString(ident.m_shortProductDescription.string(m_langId, false)));
	m_ui->plainTextEditManufacturerNotes->setPlainText(QString::fromStdString(ident.m_manufacturerNotes.string(m_langId, false)));
	{
		// Without the blocker setText would emit textChanged and the slot would draw the preview
		// as well. The inner block ends the blocking before the preview is updated.
		const QSignalBlocker blocker(m_ui->lineEditMaterialImage);
		m_ui->lineEditMaterialImage->setText(QString::fromStdString(ident.m_image.str()));
	}
	// Called explicitly because the signal is blocked, and because the same relative path can mean
	// another image once the material file differs.
	updateImagePreview();
	m_ui->lineEditInvestigator->setText(QString::fromStdString(ident.m_investigator));
	m_ui->lineEditSampleID->setText(QString::fromStdString(ident.m_sampleID));
	selectByData(m_ui->comboBoxSamplingMethod, ident.m_samplingMethod);
	m_ui->lineEditCountry->setText(QString::fromStdString(ident.m_country));
	m_ui->widgetSamplingContext->setMultiLanguageString(ident.m_samplingContext);
	m_ui->widgetTestedVariant->setMultiLanguageString(ident.m_testedVariant);
	m_ui->widgetSamplePreparation->setMultiLanguageString(ident.m_samplePreparation);
	m_ui->widgetSampleCondition->setMultiLanguageString(ident.m_sampleCondition);
	m_ui->widgetPerformedTests->setMultiLanguageString(ident.m_performedTests);
	m_ui->widgetTestReportID->setMultiLanguageString(ident.m_testReportID);
	m_ui->plainTextEditUseNotes->setPlainText(QString::fromStdString(ident.m_useNotes.string(m_langId, false)));
	m_ui->widgetUpdates->setMultiLanguageString(ident.m_updates);
	m_ui->plainTextEditSimulationInputNotes->setPlainText(QString::fromStdString(ident.m_simulationInputNotes.string(m_langId, false)));
	m_ui->lineEditUDirection->setText(QString::fromStdString(ident.m_uDirection));
	m_ui->lineEditVDirection->setText(QString::fromStdString(ident.m_vDirection));
	m_ui->lineEditWDirection->setText(QString::fromStdString(ident.m_wDirection));
	m_ui->lineEditCopyright->setText(QString::fromStdString(ident.m_copyright));
	m_ui->lineEditSignatureSource->setText(QString::fromStdString(ident.m_signatureSource));
	m_ui->lineEditDataSheetSource->setText(QString::fromStdString(ident.m_dataSheetSource));
	m_ui->spinBoxDeprecatedState->setValue(ident.m_useInstead);
	m_ui->spinBoxAquisitionID->setValue(ident.m_aquisitionID);
	selectByData(m_ui->comboBoxFrostDamageCheck, ident.m_frostDamageCheck);
	// The flags are unsigned in the material but the spin box works with int;
	// storeExtendedIdentification casts them back.
	m_ui->spinBoxQualityFlags->setValue(static_cast<int>(ident.m_qualityFlags));
	selectByData(m_ui->comboBoxHatchingType, ident.m_hatching);
	// Only shown from here: the flags are written together in storeNameCategoryFlags, not in
	// storeExtendedIdentification.
	m_ui->checkBoxLiquid->setChecked(ident.hasFlag(PORA::MaterialIdentification::LIQUID));
	// The items live as long as the list and keep their check marks from the material shown
	// before, so all are cleared first.
	for (int i = 0; i < m_ui->listWidgetDBTypes->count(); ++i)
		m_ui->listWidgetDBTypes->item(i)->setCheckState(Qt::Unchecked);
	// Matches by type number, not by row, so the order of the list is free. A number that occurs
	// twice in the material just checks the same item again.
	for (int type : ident.m_dbTypes) {
		for (int i = 0; i < m_ui->listWidgetDBTypes->count(); ++i) {
			QListWidgetItem * item = m_ui->listWidgetDBTypes->item(i);
			if (item->data(Qt::UserRole).toInt() == type)
				item->setCheckState(Qt::Checked);
		}
	}
}


// Writes the fields outside the identification pages. It has no failing case, so the result is
// true even when no category is selected.
bool KorMaterialEditWidget::storeNameCategoryFlags() {
	PORA::MaterialIdentification & ident = m_material.m_identification;
	ident.m_name = m_ui->widgetMaterialName->multiLanguageString();
	// The item data counts from 0 but the category number from 1: an entry with data 2 becomes
	// category 3, 0, 0. Without a selection the category of the material stays.
	if (m_ui->comboBoxCategoryFirst->currentIndex() >= 0)
		ident.m_category = PORA::MaterialCategory(m_ui->comboBoxCategoryFirst->currentData().toInt() + 1, 0, 0);
	ident.m_flags = flagsFromCheckBoxes();
	return true;
}


bool KorMaterialEditWidget::storeDescriptions() {
	PORA::MaterialIdentification & ident = m_material.m_identification;
	ident.m_producer = m_ui->widgetMaterialProducer->multiLanguageString();
	ident.m_productID = m_ui->widgetMaterialProductID->multiLanguageString();
	ident.m_laboratory = m_ui->widgetMaterialSource->multiLanguageString();

	// Works on a copy of the stored comments, so languages without a page here keep their text;
	// building a new string would drop them.
	ZEK::MultiLanguageString comments = ident.m_comments;
	comments.setString(trimmed(m_ui->plainTextEditCommentCurrentLang), m_langId);
	if (m_ui->tabWidgetComment->indexOf(m_ui->tabEnglish) >= 0)
		comments.setString(trimmed(m_ui->plainTextEditCommentEnglish), "en");
	comments.setString(trimmed(m_ui->plainTextEditComment3rdLang), m_thirdLangId);
	ident.m_comments = comments;

	// The old text is passed along with the edit so that dateText can return it unchanged if the
	// user did not touch the date.
	ident.m_date = dateText(m_ui->dateEditNormal, ident.m_date);
	ident.m_productionDate = dateText(m_ui->dateEditProduction, ident.m_productionDate);
	ident.m_samplingDate = dateText(m_ui->dateEditSampling, ident.m_samplingDate);
	return true;
}


bool KorMaterialEditWidget::storeExtendedIdentification() {
	PORA::MaterialIdentification & ident = m_material.m_identification;
	ident.m_displayName = m_ui->widgetMaterialDisplayName->multiLanguageString();
	// setString replaces the text for m_langId only, which is the language
	// updateExtendedIdentification loaded into the edit.
	ident.m_shortProductDescription.setString(trimmed(m_ui->plainTextEditShortProductDescription), m_langId);
	ident.m_manufacturerNotes.setString(trimmed(m_ui->plainTextEditManufacturerNotes), m_langId);
	ident.m_image = KorGuiUtils::toPath(m_ui->lineEditMaterialImage->text().trimmed());
	ident.m_investigator = trimmed(m_ui->lineEditInvestigator);
	ident.m_sampleID = trimmed(m_ui->lineEditSampleID);
	// The field is passed by reference and keeps its number when nothing is selected.
	storeSelected(m_ui->comboBoxSamplingMethod, ident.m_samplingMethod);
	ident.m_country = trimmed(m_ui->lineEditCountry);
	ident.m_samplingContext = m_ui->widgetSamplingContext->multiLanguageString();
	ident.m_testedVariant = m_ui->widgetTestedVariant->multiLanguageString();
	ident.m_samplePreparation = m_ui->widgetSamplePreparation->multiLanguageString();
	ident.m_sampleCondition = m_ui->widgetSampleCondition->multiLanguageString();
	ident.m_performedTests = m_ui->widgetPerformedTests->multiLanguageString();
	ident.m_testReportID = m_ui->widgetTestReportID->multiLanguageString();
	ident.m_useNotes.setString(trimmed(m_ui->plainTextEditUseNotes), m_langId);
	ident.m_updates = m_ui->widgetUpdates->multiLanguageString();
	ident.m_simulationInputNotes.setString(trimmed(m_ui->plainTextEditSimulationInputNotes), m_langId);
	ident.m_uDirection = trimmed(m_ui->lineEditUDirection);
	ident.m_vDirection = trimmed(m_ui->lineEditVDirection);
	ident.m_wDirection = trimmed(m_ui->lineEditWDirection);
	ident.m_copyright = trimmed(m_ui->lineEditCopyright);
	ident.m_signatureSource = trimmed(m_ui->lineEditSignatureSource);
	ident.m_dataSheetSource = trimmed(m_ui->lineEditDataSheetSource);
	ident.m_useInstead = m_ui->spinBoxDeprecatedState->value();
	ident.m_aquisitionID = m_ui->spinBoxAquisitionID->value();
	storeSelected(m_ui->comboBoxFrostDamageCheck, ident.m_frostDamageCheck);
	ident.m_qualityFlags = static_cast<unsigned int>(m_ui->spinBoxQualityFlags->value());
	storeSelected(m_ui->comboBoxHatchingType, ident.m_hatching);
	// The list is rebuilt from the check marks, so it ends up in the order of the items and holds
	// no number twice unless two items share one.
	ident.m_dbTypes.clear();
	for (int i = 0; i < m_ui->listWidgetDBTypes->count(); ++i) {
		const QListWidgetItem * item = m_ui->listWidgetDBTypes->item(i);
		if (item->checkState() == Qt::Checked)
			ident.m_dbTypes.push_back(item->data(Qt::UserRole).toInt());
	}
	return true;
}


// Works from the text in the line edit rather than from the stored path, so the preview follows
// typing before anything is stored. It ends with a picture or with a message saying why there is
// none.
void KorMaterialEditWidget::updateImagePreview() {
	QLabel * preview = m_ui->labelMaterialImagePreview;
	// Removes the old picture first, so a path that fails to load never leaves the previous image
	// standing.
	preview->clear();
	QString path = m_ui->lineEditMaterialImage->text().trimmed();
	if (path.isEmpty()) {
		preview->setText(tr("No image"));
		return;
	}
	// A relative path counts from the folder of the material file: "img/a.png" for a material in
	// /data/mat becomes /data/mat/img/a.png. A material without a file has no such folder, and the
	// path then counts from the working directory.
	if (QFileInfo(path).isRelative() && m_material.m_filename.isValid()) {
		const QFileInfo materialFile(QString::fromStdString(m_material.m_filename.str()));
		path = materialFile.absoluteDir().absoluteFilePath(path);
	}
	const QImage image(QFileInfo(path).absoluteFilePath());
	// A missing file and a file that is no readable image both give a null image, so one message
	// covers the two cases.
	if (image.isNull()) {
		preview->setText(tr("Image cannot be loaded"));
		return;
	}
	// Fits the image into the label's size at this moment: 400 x 200 pixels in a 100 x 100 label
	// become 100 x 50. A later resize of the label does not scale it again.
	preview->setPixmap(QPixmap::fromImage(image).scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}


// The name follows the pattern that QMetaObject::connectSlotsByName looks for, so for a connection
// made that way the object name of the edit and this name must change together.
void KorMaterialEditWidget::on_lineEditMaterialImage_textChanged(const QString &) {
	updateImagePreview();
}
