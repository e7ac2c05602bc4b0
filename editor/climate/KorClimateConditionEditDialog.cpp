/*
 * Runs the modal form in which one climate condition is created or changed. edit() loads the
 * condition into the widgets, runs the dialog and, once accept() has let the input pass, writes
 * the result back to the caller's object; on cancel that object stays as it was. The type sets the
 * value unit, which the labels, the range checks and the column list of data files depend on, so
 * it has to be applied before any value is loaded. Each finished input leads to
 * onParameterEditingFinished(), which builds a temporary condition from the form and hands it to
 * the preview. For data files the form holds two texts: the path in the chooser, used for reading,
 * and the reference in a label, used for storing, which is recomputed when the file or the path
 * mode changes.
 */
#include "KorClimateConditionEditDialog.h"
#include "ui_KorClimateConditionEditDialog.h"

#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/CSVReader.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

#include "KeywordListQt.h"
#include "KorFreeFileName.h"
#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorProjectPackage.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorWebPage.h"

using KORVINA::ClimateCond;

namespace {

/*! Property of the file chooser: the file name that the shown reference was made from. */
const char * const REFERENCED_FILE = "referencedFile";

const char * const PARA = "ClimateCond::para_t";
const char * const FLAG = "ClimateCond::flag_t";

/*! The unit of amplitudes and shifts for values in valueUnit: "K" for temperatures, else the
	value unit itself. */
QString differenceUnitName(const ZEK::Unit & valueUnit) {
	const ZEK::Unit kelvin("K");
	// A difference must not be converted like an absolute temperature: an amplitude of 5 read as 5
	// C would become 278.15 K. Kelvin has no offset, so 5 K stays a difference of 5.
	if (valueUnit.baseId() == kelvin.baseId())
		return QString::fromStdString(kelvin.name());
	return QString::fromStdString(valueUnit.name());
}

/*! "%1 [%2]" with the translated description and the keyword of the enumeration value. */
QString enumerationText(const char * category, int index) {
	return QString("%1 [%2]").arg(KeywordListQt::description(category, index),
		QString::fromUtf8(KORVINA::KeywordList::Keyword(category, index)));
}

/*! The path of the text without its column suffix, and the column (1 without suffix, at least 1). */
ZEK::Path splitColumn(const ZEK::Path & path, int & column) {
	ZEK::Path target;
	// Preset for a path without suffix. "data.csv?3" gives "data.csv" and column 3, while
	// "data.csv?0" is raised to column 1.
	column = 1;
	path.splitIndexSuffix(target, column);
	if (column < 1)
		column = 1;
	return target;
}

/*! The physical range the solver applies to values of the condition type; false for types
	without one (fluxes and sources of either sign, directions). */
bool rangeOf(int type, KORVINA::PhysicalRange::Quantity & q) {
	using KORVINA::PhysicalRange;
	switch (type) {
		case ClimateCond::CT_Temperature :
		case ClimateCond::CT_SkyTemperature :			q = PhysicalRange::Temperature; return true;
		case ClimateCond::CT_RelativeHumidity :			q = PhysicalRange::RelativeHumidity; return true;
		case ClimateCond::CT_CloudCoverage :			q = PhysicalRange::CloudCover; return true;
		case ClimateCond::CT_VaporPressure :			q = PhysicalRange::VaporPressure; return true;
		case ClimateCond::CT_GasPressure :				q = PhysicalRange::GasPressure; return true;
		case ClimateCond::CT_WindVelocity :				q = PhysicalRange::WindVelocity; return true;
		case ClimateCond::CT_SWRadiationImposed :
		case ClimateCond::CT_SWRadiationDirect :
		case ClimateCond::CT_SWRadiationDiffuse :		q = PhysicalRange::ShortWaveRadiation; return true;
		// emissions, not the net long-wave flux (of either sign)
		case ClimateCond::CT_LWRadiationSkyEmission :
		case ClimateCond::CT_LWRadiationGroundEmission :	q = PhysicalRange::LongWaveRadiation; return true;
		case ClimateCond::CT_HeatTransferCoefficient :	q = PhysicalRange::HeatTransferCoefficient; return true;
		// The caller's quantity is left unchanged here, so it may be used only after a true
		// result.
		default :										return false;
	}
}

/*! The project handler when it holds a project, else nullptr. */
KorProjectHandler * projectHandler() {
	KorProjectHandler * handler = KorProjectHandler::instance();
	// One test covers both a missing handler and a handler without a project, so callers check for
	// nullptr alone.
	return (handler != nullptr && handler->isValid()) ? handler : nullptr;
}

} // namespace


KorClimateConditionEditDialog::KorClimateConditionEditDialog(QWidget * parent) :
	KorBasicEditDialog(parent),
	m_ui(new Ui::KorClimateConditionEditDialog)
{
	m_ui->setupUi(this);

	{
		// Adding the first entry changes the current index and would call the type slot while the
		// form is still being set up.
		const QSignalBlocker blocker(m_ui->comboBoxType);
		// Entries are added in enumeration order without gaps, because edit(), accept() and the
		// preview cast the current index straight to the type. Sorting or skipping entries would
		// store wrong types.
		for (int i = 0; i < ClimateCond::NUM_CT; ++i)
			m_ui->comboBoxType->addItem(QIcon(), enumerationText("ClimateCond::condition_t", i));
	}
	{
		const QSignalBlocker blocker(m_ui->comboBoxKind);
		// The loop ends before CK_WTX, so that kind is not offered. As with the types, the index
		// of an entry is the value of the kind.
		for (int i = 0; i < ClimateCond::CK_WTX; ++i)
			m_ui->comboBoxKind->addItem(QIcon(), enumerationText("ClimateCond::kind_t", i));
	}

	for (int i = 0; i < m_ui->stackedWidget->count(); ++i) {
		QLayout * layout = m_ui->stackedWidget->widget(i)->layout();
		if (layout != nullptr)
			layout->setContentsMargins(0, 0, 0, 0);
	}
	m_ui->stackedWidget->setContentsMargins(0, 0, 0, 0);

	const double maxVal = std::numeric_limits<double>::max();
	// lowest() is the most negative double; min() would be the smallest positive one and would
	// shut out 0 and all negative values.
	const double minVal = std::numeric_limits<double>::lowest();
	m_ui->lineEditPhaseShift->setup(m_ui->comboBoxPhaseShift, ZEK::Unit("h"), minVal, maxVal,
		tr("Phase shift must be a numeric value."));
	m_ui->lineEditPeriod->setup(m_ui->comboBoxPeriod, ZEK::Unit("d"), 0, maxVal,
		tr("Period must be a positive numeric value."));
	m_ui->lineEditPhaseShift2->setup(m_ui->comboBoxPhaseShift2, ZEK::Unit("a"), minVal, maxVal,
		tr("Phase shift must be a numeric value."));
	m_ui->lineEditPeriod2->setup(m_ui->comboBoxPeriod2, ZEK::Unit("a"), 0, maxVal,
		tr("Period must be a positive numeric value."));
	const QString numberTip = tr("A valid numeric value is required.");
	m_ui->lineEditConstant->setup(minVal, maxVal, numberTip);
	m_ui->lineEditMeanValue->setup(minVal, maxVal, numberTip);
	m_ui->lineEditAmplitude->setup(0, maxVal, tr("Amplitude must be a positive numeric value."));
	m_ui->lineEditAmplitude2->setup(0, maxVal, tr("Amplitude must be a positive numeric value."));
	m_ui->lineEditShiftValue->setup(minVal, maxVal, numberTip);
	m_ui->lineEditFMUVarDefault->setup(minVal, maxVal, numberTip);

	// The casts give the list one element type, since the edits with a unit box are of a different
	// class than the plain ones. The edits for the constant and for the external default are not
	// connected because their kinds have no preview.
	for (Panelo::ValidatingLineEdit * edit : { static_cast<Panelo::ValidatingLineEdit *>(m_ui->lineEditMeanValue),
		 m_ui->lineEditAmplitude, static_cast<Panelo::ValidatingLineEdit *>(m_ui->lineEditPeriod),
		 static_cast<Panelo::ValidatingLineEdit *>(m_ui->lineEditPhaseShift), m_ui->lineEditAmplitude2,
		 static_cast<Panelo::ValidatingLineEdit *>(m_ui->lineEditPeriod2),
		 static_cast<Panelo::ValidatingLineEdit *>(m_ui->lineEditPhaseShift2), m_ui->lineEditShiftValue,
		 m_ui->lineEditClipMinValue, m_ui->lineEditClipMaxValue })
	{
		connect(edit, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
				this, &KorClimateConditionEditDialog::onParameterEditingFinished);
	}

	const bool dontUseNativeDialogs = KorGuiUtils::fileDialogOptions().testFlag(QFileDialog::DontUseNativeDialog);
	m_ui->filepathClimateDataFile->setup(QString(), true, true,
		tr("Climate data files (*.ccd *.tsv *.csv);;Simulation result files (*.k6o *.k6b);;All files (*.*)"),
		dontUseNativeDialogs);
	QLineEdit * chooserText = m_ui->filepathClimateDataFile->findChild<QLineEdit *>();
	QToolButton * chooserButton = m_ui->filepathClimateDataFile->findChild<QToolButton *>();
	// The chooser's inner widgets are found by type. If either is missing, the tab order is left
	// as the form defines it.
	if (chooserText != nullptr && chooserButton != nullptr) {
		setTabOrder(m_ui->comboBoxKind, chooserText);
		setTabOrder(chooserText, chooserButton);
		setTabOrder(chooserButton, m_ui->pushButtonImportDataFile);
	}
	// Hidden until refreshFilePreview() finds a file with a choice of columns.
	m_ui->widgetColumnSelection->setVisible(false);
}


KorClimateConditionEditDialog::~KorClimateConditionEditDialog() {
	// This frees the structure of widget pointers; the widgets themselves are children of the
	// dialog and are deleted by Qt.
	delete m_ui;
}


bool KorClimateConditionEditDialog::edit(ClimateCond & cc, int index) {
	m_cc = &cc;
	// accept() uses the index to leave the condition itself out when it looks for a name already
	// taken. It is -1 for a new condition, which has no place in the list.
	m_index = index;

	m_ui->lineEditName->setText(QString::fromStdString(cc.m_name));
	{
		const QSignalBlocker blocker(m_ui->comboBoxType);
		const int type = cc.m_type < ClimateCond::NUM_CT ? cc.m_type : 0;
		m_ui->comboBoxType->setCurrentIndex(type);
		// The signal is blocked, and it would not come at all if the index stayed the same, so the
		// slot is called directly. It sets m_valueUnit and the unit labels, which the fields below
		// are filled by.
		on_comboBoxType_currentIndexChanged(type);
	}
	// undefined kinds and the kind of the location climate are shown (and stored) as constants
	const int kind = cc.m_kind < ClimateCond::CK_WTX ? cc.m_kind : 0;
	{
		const QSignalBlocker blocker(m_ui->comboBoxKind);
		m_ui->comboBoxKind->setEnabled(true);
		m_ui->comboBoxKind->setCurrentIndex(kind);
	}

	// a value stored in a unit that does not fit the field is shown as an empty field
	const ZEK::Unit differenceUnit(m_ui->labelAmplitudeUnit->text().toStdString());
	m_ui->lineEditConstant->setFromParameterOrClear(cc.m_para[ClimateCond::CP_ConstantValue], m_valueUnit);
	m_ui->lineEditMeanValue->setFromParameterOrClear(cc.m_para[ClimateCond::CP_MeanValue], m_valueUnit);
	m_ui->lineEditAmplitude->setFromParameterOrClear(cc.m_para[ClimateCond::CP_Amplitude1], differenceUnit);
	m_ui->lineEditAmplitude2->setFromParameterOrClear(cc.m_para[ClimateCond::CP_Amplitude2], differenceUnit);
	// The default of an external value and the value of a constant share one parameter, so both
	// fields are loaded from it; the kind decides later which of them is stored.
	m_ui->lineEditFMUVarDefault->setFromParameterOrClear(cc.m_para[ClimateCond::CP_ConstantValue], m_valueUnit);
	// Periods and phase shifts have unit boxes of their own and are loaded with the unit they
	// carry, independent of the condition type.
	m_ui->lineEditPeriod->setFromParameter(cc.m_para[ClimateCond::CP_OscPeriod1]);
	m_ui->lineEditPeriod2->setFromParameter(cc.m_para[ClimateCond::CP_OscPeriod2]);
	m_ui->lineEditPhaseShift->setFromParameter(cc.m_para[ClimateCond::CP_PhaseShift1]);
	m_ui->lineEditPhaseShift2->setFromParameter(cc.m_para[ClimateCond::CP_PhaseShift2]);

	loadFilePage(cc);

	showKindPage(kind);
	// The preview is drawn last, when the page, the file fields and all values are in place.
	onParameterEditingFinished();

	// The dialog returns Accepted after accept() has found no problem, so the values below are
	// taken over without being checked again.
	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;

	// the stored condition is edited, not rebuilt from the form: what the form does not show
	// (clipping and shift of the analytic kinds, the species) stays; data read from a file are
	// read again from the file stored
	ClimateCond edited;
	for (int i = 0; i < ClimateCond::NUM_CP; ++i)
		edited.m_para[i] = cc.m_para[i];
	for (int i = 0; i < ClimateCond::NUM_CF; ++i)
		edited.m_flag[i] = cc.m_flag[i];
	edited.m_filename = cc.m_filename;
	edited.m_species = cc.m_species;
	edited.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	edited.m_type = static_cast<ClimateCond::condition_t>(m_ui->comboBoxType->currentIndex());
	edited.m_kind = static_cast<ClimateCond::kind_t>(m_ui->comboBoxKind->currentIndex());
	// This has to come before the switch: it removes what belongs to the former kind or quantity,
	// and the switch then writes the parameters of the new kind into the cleared places.
	if (edited.m_kind != cc.m_kind || edited.m_type != cc.m_type)
		clearOtherKindParameters(edited);
	switch (edited.m_kind) {
		case ClimateCond::CK_Constant:
			KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditConstant, PARA, ClimateCond::CP_ConstantValue,
				edited.m_para, m_ui->labelConstantValueUnit->text());
			break;
		case ClimateCond::CK_Sinus:
		case ClimateCond::CK_DoubleSinus:
			storeSineParameters(edited, edited.m_kind);
			break;
		case ClimateCond::CK_TabulatedData:
			storeFilePage(edited);
			break;
		case ClimateCond::CK_External:
			KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditFMUVarDefault, PARA, ClimateCond::CP_ConstantValue,
				edited.m_para, m_ui->labelConstantValueUnit->text());
			// The unit is read from the label of the constant page, which carries the same text as
			// the one on this page because the type slot sets both.
			break;
		default:
			break;
	}
	// a stored condition keeps what the user left as it was in the form it was read in (its unit
	// spelling, its digits), and a shift of 0 or a flag of the default state that it did not have is
	// not added
	if (index >= 0 && edited.m_type == cc.m_type && edited.m_kind == cc.m_kind) {
		for (int i = 0; i < ClimateCond::NUM_CP; ++i) {
			const ZEK::Parameter & before = cc.m_para[i];
			ZEK::Parameter & after = edited.m_para[i];
			// The limit is relative, so it absorbs rounding on the way through the text field. For
			// a stored 293.15 it is about 2.9e-10, so a read value off by 1e-13 counts as
			// unchanged. For a stored 0 the limit is 0 and the values have to be equal.
			if (!before.name.empty() && after.name == before.name
				&& std::fabs(after.value - before.value) <= 1e-12 * std::fabs(before.value))
			{
				after = before;
			}
		}
		// loadFilePage() shows a missing shift as 0, and storing the page turns that into a
		// parameter. Without this step, opening and confirming the dialog would change the
		// project.
		if (!cc.paraSet(ClimateCond::CP_ShiftValue) && edited.paraSet(ClimateCond::CP_ShiftValue)
			&& edited.m_para[ClimateCond::CP_ShiftValue].value == 0)
		{
			edited.m_para[ClimateCond::CP_ShiftValue] = ZEK::Parameter();
		}
		if (edited.m_kind == ClimateCond::CK_TabulatedData) {
			// a flag stored with its default state stays as stored
			static_assert(ClimateCond::NUM_CF == 3, "a default state for every flag");
			// Indexed by the flag enumeration, so the order has to follow it. The states must also
			// agree with the defaults passed in storeFilePage().
			const bool defaults[ClimateCond::NUM_CF] = { true, false, true };
			for (int i = 0; i < ClimateCond::NUM_CF; ++i) {
				const ZEK::Flag & before = cc.m_flag[i];
				const ZEK::Flag & after = edited.m_flag[i];
				// A flag without a name is one that is not stored, so its default state stands for
				// it in the comparison.
				const bool state = after.name.empty() ? defaults[i] : after.state;
				if (!before.name.empty() && before.state == state)
					edited.m_flag[i] = before;
			}
		}
	}
	// The one place where the caller's condition is changed; the return on cancel comes before it.
	cc = edited;
	return true;
}


// Each failing check returns without calling QDialog::accept(), which keeps the dialog open with
// the user's input.
void KorClimateConditionEditDialog::accept() {
	// If the name field is disabled, the name cannot be changed here and its checks are skipped.
	if (m_ui->lineEditName->isEnabled()) {
		const auto taken = [this](const QString & name) {
			const KorProjectHandler * handler = projectHandler();
			// Without a project there is no list to clash with, so every name counts as free.
			return handler != nullptr && KorIDName::isTaken(name, handler->project().m_conditions.m_climateConditions, m_index);
		};
		if (!KorIDName::accept(this, m_ui->lineEditName, taken, KorIDName::Highlight::SelectAll))
			return;
		// The same conversion as in edit(), so the name that is tested is the name that gets
		// stored.
		const QString name = KorIDName::fromTyped(m_ui->lineEditName->text());
		// the project reader refuses a climate condition whose name cannot be a file name (its
		// generated climate file carries it): a name taken here would make the saved project unreadable
		std::string reason;
		if (!KORVINA::isSafeFileName(name.toStdString(), &reason)) {
			Panelo::Dialogs::critical(this, tr("Input error"),
				tr("The ID name '%1' cannot be used as a file name: %2. Please select a different ID name!")
					.arg(KorProjectPackage::withControlsVisible(name), QString::fromStdString(reason)));
			m_ui->lineEditName->selectAll();
			m_ui->lineEditName->setFocus();
			return;
		}
	}

	// values of the condition's quantity must lie in the range the solver allows
	KORVINA::PhysicalRange::Quantity quantity = KORVINA::PhysicalRange::Temperature;
	// The quantity set above is just a start value. For types without a range checkValue() tests
	// that the field holds valid input and ignores the quantity.
	const bool ranged = rangeOf(m_ui->comboBoxType->currentIndex(), quantity);
	auto checkValue = [&](Panelo::ValidatingLineEdit * edit) {
		return ranged ? checkRange(edit, m_valueUnit, quantity) : checkInput(edit);
	};
	// The fields of the chosen kind alone are checked, so leftover input on a hidden page does not
	// block the dialog.
	switch (m_ui->comboBoxKind->currentIndex()) {
		case ClimateCond::CK_Constant:
			if (!checkValue(m_ui->lineEditConstant))
				return;
			break;
		case ClimateCond::CK_DoubleSinus:
			// The second wave is tested here and the first in the next case, which then also
			// covers the extreme values of both waves together.
			if (!checkInput(m_ui->lineEditAmplitude2) || !checkNumberInput(m_ui->lineEditPeriod2)
				|| !checkNumberInput(m_ui->lineEditPhaseShift2))
			{
				return;
			}
			// the first wave is checked as for one sine wave
			[[fallthrough]];
		case ClimateCond::CK_Sinus: {
			if (!checkInput(m_ui->lineEditAmplitude) || !checkNumberInput(m_ui->lineEditPeriod)
				|| !checkNumberInput(m_ui->lineEditPhaseShift) || !checkValue(m_ui->lineEditMeanValue))
			{
				return;
			}
			if (ranged) {
				// the lowest and highest value of the wave(s); amplitudes are differences (K for temperatures)
				double mean = 0, amplitude = 0, amplitude2 = 0;
				m_ui->lineEditMeanValue->parseValue(mean);
				m_ui->lineEditAmplitude->parseValue(amplitude);
				if (m_ui->comboBoxKind->currentIndex() == ClimateCond::CK_DoubleSinus)
					m_ui->lineEditAmplitude2->parseValue(amplitude2);
				// The range is tested at the outer bounds of the curve. A mean of 10 C with
				// amplitudes of 8 K and 4 K has a swing of 12, so -2 C and 22 C are tested. Two
				// waves need not reach their peaks at the same moment, so the real curve may stay
				// inside these bounds.
				const double swing = std::fabs(amplitude) + std::fabs(amplitude2);
				if (!checkRangeValue(m_ui->lineEditAmplitude, tr("The lowest value"), mean - swing, m_valueUnit, quantity)
					|| !checkRangeValue(m_ui->lineEditAmplitude, tr("The highest value"), mean + swing, m_valueUnit, quantity))
				{
					return;
				}
			}
		} break;
		case ClimateCond::CK_TabulatedData:
			// The reference is tested because it is what gets stored. Whether the file exists is
			// not asked, so a condition can be saved before its data file is there.
			if (m_ui->labelFileNameReference->text().trimmed().isEmpty()) {
				Panelo::Dialogs::critical(this, QString(), tr("Missing file path to climate data file."));
				return;
			}
			if (!checkInput(m_ui->lineEditShiftValue))
				return;
			break;
		case ClimateCond::CK_External:
			if (!checkValue(m_ui->lineEditFMUVarDefault))
				return;
			break;
		default:
			break;
	}
	// the clipping values together, by the solver's rule
	if (m_ui->checkBoxClipMin->isChecked() && m_ui->checkBoxClipMax->isChecked()) {
		if (!checkInput(m_ui->lineEditClipMinValue) || !checkInput(m_ui->lineEditClipMaxValue))
			return;
		// A temporary condition with just the type, the shift and the limits lets the condition
		// class judge them, so the rule is not repeated in the dialog.
		ClimateCond cc;
		cc.m_type = static_cast<ClimateCond::condition_t>(m_ui->comboBoxType->currentIndex());
		storeShiftAndClipping(cc);
		const std::string problem = cc.clippingProblem();
		if (!problem.empty()) {
			Panelo::Dialogs::critical(this, tr("Input error"), QString::fromStdString(problem));
			m_ui->lineEditClipMinValue->selectAll();
			m_ui->lineEditClipMinValue->setFocus();
			return;
		}
	}
	QDialog::accept();
}


void KorClimateConditionEditDialog::onParameterEditingFinished() {
	// Both previews are emptied first. If a field below turns out to be invalid, the early return
	// leaves an empty preview and not the curve of earlier values.
	const ClimateCond empty;
	m_ui->widgetClimatePreview->setClimateData(empty);
	m_ui->widgetClimatePreviewSinus->setClimateData(empty);

	ClimateCond cc;
	cc.m_name = m_ui->lineEditName->text().toStdString();
	cc.m_type = static_cast<ClimateCond::condition_t>(m_ui->comboBoxType->currentIndex());
	cc.m_kind = static_cast<ClimateCond::kind_t>(m_ui->comboBoxKind->currentIndex());
	// The keyword is a dummy because this condition is used for the preview alone and is dropped
	// at the end of the call; storeFilePage() sets the flag with the real keyword.
	cc.m_flag[ClimateCond::CF_Cyclic].set("CyclicFlagDummyKeyword", m_ui->checkBoxUseCyclicData->isChecked());
	cc.m_flag[ClimateCond::CF_UseInterpolation].set(KORVINA::KeywordList::Keyword(FLAG, ClimateCond::CF_UseInterpolation),
		m_ui->checkBoxLinearInterpolation->isChecked());

	switch (cc.m_kind) {
		case ClimateCond::CK_DoubleSinus:
			if (!m_ui->lineEditAmplitude2->isValid() || !m_ui->lineEditPeriod2->isValid()
				|| !m_ui->lineEditPhaseShift2->isValid())
			{
				return;
			}
			[[fallthrough]];
		case ClimateCond::CK_Sinus:
			if (!m_ui->lineEditAmplitude->isValid() || !m_ui->lineEditPeriod->isValid()
				|| !m_ui->lineEditPhaseShift->isValid() || !m_ui->lineEditMeanValue->isValid())
			{
				return;
			}
			storeSineParameters(cc, cc.m_kind);
			m_ui->widgetClimatePreviewSinus->setClimateData(cc);
			break;
		case ClimateCond::CK_TabulatedData:
			// every edit must hold a number, whatever the clipping boxes say
			if (!m_ui->lineEditShiftValue->isValid() || !m_ui->lineEditClipMinValue->isValid()
				|| !m_ui->lineEditClipMaxValue->isValid())
			{
				return;
			}
			refreshFilePreview(cc);
			break;
		// The remaining kinds have nothing to draw, so their preview stays empty.
		default:
			break;
	}
}


void KorClimateConditionEditDialog::on_comboBoxType_currentIndexChanged(int index) {
	// A combo box reports -1 when it has no current entry; there is no unit to look up for that.
	if (index < 0 || index >= ClimateCond::NUM_CT)
		return;
	// A new type changes the unit and the labels but not the numbers in the fields: a 20 entered
	// before now means 20 in the new unit.
	m_valueUnit = ZEK::Unit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", index));
	const QString valueUnit = QString::fromStdString(m_valueUnit.name());
	for (QLabel * label : { m_ui->labelConstantValueUnit, m_ui->labelMeanValueUnit, m_ui->labelClipMinValueUnit,
		 m_ui->labelClipMaxValueUnit, m_ui->labelFMUVariableUnit })
	{
		label->setText(valueUnit);
	}
	const QString differenceUnit = differenceUnitName(m_valueUnit);
	for (QLabel * label : { m_ui->labelAmplitudeUnit, m_ui->labelAmplitudeUnit2, m_ui->labelShiftValueUnit })
		label->setText(differenceUnit);
}


void KorClimateConditionEditDialog::on_comboBoxKind_currentIndexChanged(int index) {
	showKindPage(index);
	// The kinds listed have a preview, which needs redrawing because the fields may have changed
	// while another page was shown.
	if (index == ClimateCond::CK_Sinus || index == ClimateCond::CK_DoubleSinus
		|| index == ClimateCond::CK_TabulatedData)
	{
		onParameterEditingFinished();
	}
}


void KorClimateConditionEditDialog::showKindPage(int kind) {
	switch (kind) {
		case ClimateCond::CK_Constant:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageConstant);
			break;
		case ClimateCond::CK_Sinus:
		case ClimateCond::CK_DoubleSinus: {
			// One and two waves share a page; the widgets of the second wave are hidden for a
			// single one and keep their content.
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageSinus);
			const bool second = kind == ClimateCond::CK_DoubleSinus;
			for (QWidget * w : std::initializer_list<QWidget *>{ m_ui->labelAmplitude2, m_ui->lineEditAmplitude2,
				 m_ui->labelAmplitudeUnit2, m_ui->labelPeriod2, m_ui->lineEditPeriod2, m_ui->comboBoxPeriod2,
				 m_ui->labelPhaseShift2, m_ui->lineEditPhaseShift2, m_ui->comboBoxPhaseShift2 })
			{
				w->setVisible(second);
			}
			// The presets fill in the first wave alone, so they are offered for the single sine.
			m_ui->pushButtonPresetDailyCycle->setVisible(!second);
			m_ui->pushButtonPresetAnnualCycle->setVisible(!second);
		} break;
		case ClimateCond::CK_TabulatedData:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageFile);
			break;
		case ClimateCond::CK_External:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageExtern);
			break;
		default:
			break;
	}
}


void KorClimateConditionEditDialog::on_lineEditName_textChanged(const QString & /*arg1*/) {
	// Blanks are replaced before the text is turned into a variable name, so the words of "Outdoor
	// air" stay apart as "Outdoor_air".
	const std::string name = ZEK::replaceSubstring(m_ui->lineEditName->text().toStdString(), " ", "_", ZEK::RM_All);
	m_ui->lineEditFMUVariableName->setText(
		KorGuiUtils::toVariableName("ClimateCond." + QString::fromStdString(name), true));
}


void KorClimateConditionEditDialog::on_pushButtonPresetDailyCycle_clicked() {
	m_ui->lineEditPeriod->setFromParameter(ZEK::Parameter("OscPeriod1", 1, "d"));
	// 0.7 d are 16.8 h. The preset sets period and phase shift; mean value and amplitude stay as
	// entered.
	m_ui->lineEditPhaseShift->setFromParameter(ZEK::Parameter("PhaseShift1", 0.7, "d"));
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_pushButtonPresetAnnualCycle_clicked() {
	m_ui->lineEditPeriod->setFromParameter(ZEK::Parameter("OscPeriod1", 1, "a"));
	// 0.67 a are roughly 245 days. As with the daily preset, mean value and amplitude are left
	// alone.
	m_ui->lineEditPhaseShift->setFromParameter(ZEK::Parameter("PhaseShift1", 0.67, "a"));
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_checkBoxLinearInterpolation_toggled(bool /*checked*/) {
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_checkBoxClipMin_toggled(bool checked) {
	m_ui->lineEditClipMinValue->setEnabled(checked);
	m_ui->labelClipMinValueUnit->setEnabled(checked);
	// The preview is redrawn because storeShiftAndClipping() takes the limit into account just
	// while the box is checked. The number in the field stays when the box is cleared.
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_checkBoxClipMax_toggled(bool checked) {
	m_ui->lineEditClipMaxValue->setEnabled(checked);
	m_ui->labelClipMaxValueUnit->setEnabled(checked);
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_checkBoxUseCyclicData_toggled(bool /*checked*/) {
	// Goes through the file slot, so a path typed but not yet taken over also gets its reference
	// before the preview is drawn.
	on_filepathClimateDataFile_editingFinished();
}


void KorClimateConditionEditDialog::on_filepathClimateDataFile_editingFinished() {
	// the reference is rebuilt only for another file: leaving the field keeps "${…}/…" as stored
	if (m_ui->filepathClimateDataFile->filename() != m_ui->filepathClimateDataFile->property(REFERENCED_FILE).toString())
		updateFileNameReference();
	onParameterEditingFinished();
}


void KorClimateConditionEditDialog::on_radioButtonRelativeFilePath_toggled(bool /*checked*/) {
	// toggled comes for the button switched off as well as for the one switched on, so one change
	// of mode computes the reference twice. Both runs read the state of the form and not the
	// argument.
	updateFileNameReference();
}


void KorClimateConditionEditDialog::on_radioButtonRelToUserClimateDB_toggled(bool /*checked*/) {
	updateFileNameReference();
}


void KorClimateConditionEditDialog::on_radioButtonAbsoluteFilePath_toggled(bool /*checked*/) {
	updateFileNameReference();
}


void KorClimateConditionEditDialog::on_buttonBox_clicked(QAbstractButton * button) {
	// Help is the one button handled here; it opens the page and leaves the dialog running.
	if (button == m_ui->buttonBox->button(QDialogButtonBox::Help))
		KorWebPage::open(this, KorSettings::URLHelper_Climate);
}


void KorClimateConditionEditDialog::storeSineParameters(ClimateCond & cc, int kind) const {
	// Used for storing and for the preview, so both see the same values. With a single sine the
	// parameters of the second wave are left as they are in the given condition.
	if (kind == ClimateCond::CK_DoubleSinus) {
		KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditAmplitude2, PARA, ClimateCond::CP_Amplitude2, cc.m_para,
			m_ui->labelAmplitudeUnit2->text());
		cc.m_para[ClimateCond::CP_OscPeriod2] = m_ui->lineEditPeriod2->toParameter(
			KORVINA::KeywordList::Keyword(PARA, ClimateCond::CP_OscPeriod2));
		cc.m_para[ClimateCond::CP_PhaseShift2] = m_ui->lineEditPhaseShift2->toParameter(
			KORVINA::KeywordList::Keyword(PARA, ClimateCond::CP_PhaseShift2));
	}
	// Amplitudes are stored with the difference unit of their label and the mean value with the
	// value unit, so for a temperature the two can carry different units.
	KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditAmplitude, PARA, ClimateCond::CP_Amplitude1, cc.m_para,
		m_ui->labelAmplitudeUnit->text());
	cc.m_para[ClimateCond::CP_OscPeriod1] = m_ui->lineEditPeriod->toParameter(
		KORVINA::KeywordList::Keyword(PARA, ClimateCond::CP_OscPeriod1));
	cc.m_para[ClimateCond::CP_PhaseShift1] = m_ui->lineEditPhaseShift->toParameter(
		KORVINA::KeywordList::Keyword(PARA, ClimateCond::CP_PhaseShift1));
	KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditMeanValue, PARA, ClimateCond::CP_MeanValue, cc.m_para,
		m_ui->labelMeanValueUnit->text());
}


// ---- the data-file page ----

void KorClimateConditionEditDialog::loadFilePage(const ClimateCond & cc) {
	// The order in this method matters: the reference goes into the label first, then the chooser
	// is filled, and the path mode follows, because its slot may recompute the label from the
	// chooser.
	const QString reference = QString::fromStdString(cc.m_filename.str());
	m_ui->labelFileNameReference->setText(reference);
	// the chooser shows the file as the project resolves it; a placeholder that cannot be
	// resolved yet (a project never saved) leaves the text as stored
	KorProjectHandler * handler = projectHandler();
	QString chooserText = reference;
	if (cc.m_filename.hasPlaceholder() && handler != nullptr) {
		try {
			// the path is normalised (".." steps collapsed) when it is set
			chooserText = QString::fromStdString(handler->replacePathPlaceholders(cc.m_filename).str());
		}
		catch (ZEK::Exception &) {
			chooserText = reference;
		}
	}
	m_ui->filepathClimateDataFile->setFilename(chooserText);
	// The name is read back from the chooser, so it has the form in which the editing slot
	// compares it later. A mere visit to the field then finds no difference and leaves the
	// reference alone.
	m_ui->filepathClimateDataFile->setProperty(REFERENCED_FILE, m_ui->filepathClimateDataFile->filename());

	if (reference.contains("${Project Directory}") || reference.contains("${User Climate Database}")
		|| !cc.m_filename.hasPlaceholder() || chooserText == reference)
	{
		// a mode that changes recomputes the reference from the chooser (through its slot)
		QRadioButton * mode = m_ui->radioButtonAbsoluteFilePath;
		if (reference.contains("${Project Directory}"))
			mode = m_ui->radioButtonRelativeFilePath;
		else if (reference.contains("${User Climate Database}"))
			mode = m_ui->radioButtonRelToUserClimateDB;
		// setChecked() emits toggled on a real change alone, so if the mode is already the right
		// one the stored reference stays in the label unchanged.
		mode->setChecked(true);
	}
	else {
		// another directory placeholder (one the project defines, or a database): the stored
		// reference stays until the user picks another file or mode; the mode shown is where
		// the file lies
		const QString projectDir = handler->projectFile().isEmpty() ? QString()
			: QFileInfo(handler->projectFile()).absoluteDir().absolutePath() + "/";
		QRadioButton * mode = !projectDir.isEmpty() && chooserText.startsWith(projectDir)
			? m_ui->radioButtonRelativeFilePath : m_ui->radioButtonAbsoluteFilePath;
		// the radio button unchecked by this must not recompute the reference either
		const QSignalBlocker b1(m_ui->radioButtonRelativeFilePath);
		const QSignalBlocker b2(m_ui->radioButtonRelToUserClimateDB);
		const QSignalBlocker b3(m_ui->radioButtonAbsoluteFilePath);
		mode->setChecked(true);
	}

	// the boxes are only loaded here; their slots would refresh the half-loaded form
	const QSignalBlocker b1(m_ui->checkBoxConstantExtrapolation);
	const QSignalBlocker b2(m_ui->checkBoxLinearInterpolation);
	const QSignalBlocker b3(m_ui->checkBoxUseCyclicData);
	const QSignalBlocker b4(m_ui->checkBoxClipMin);
	const QSignalBlocker b5(m_ui->checkBoxClipMax);
	const ZEK::Flag & interpolation = cc.m_flag[ClimateCond::CF_UseInterpolation];
	const ZEK::Flag & cyclic = cc.m_flag[ClimateCond::CF_Cyclic];
	m_ui->checkBoxConstantExtrapolation->setChecked(cc.flagOn(ClimateCond::CF_ExtendData));
	// A flag that was never stored counts as on for interpolation and cyclic use, which matches
	// the defaults passed in storeFilePage().
	m_ui->checkBoxLinearInterpolation->setChecked(interpolation.name.empty() || interpolation.state);
	m_ui->checkBoxUseCyclicData->setChecked(cyclic.name.empty() || cyclic.state);

	// shift and clipping values are shown in the units of their labels; a value of another
	// base unit gives an empty field
	const ZEK::Unit differenceUnit(m_ui->labelShiftValueUnit->text().toStdString());
	if (cc.paraSet(ClimateCond::CP_ShiftValue))
		m_ui->lineEditShiftValue->setFromParameterOrClear(cc.m_para[ClimateCond::CP_ShiftValue], differenceUnit);
	else
		m_ui->lineEditShiftValue->setValue(0);

	const struct {
		ClimateCond::para_t			para;
		QCheckBox *					box;
		Panelo::ValidatingLineEdit *	edit;
		QLabel *					unitLabel;
	} clipping[] = {
		{ ClimateCond::CP_MinClippingValue, m_ui->checkBoxClipMin, m_ui->lineEditClipMinValue, m_ui->labelClipMinValueUnit },
		{ ClimateCond::CP_MaxClippingValue, m_ui->checkBoxClipMax, m_ui->lineEditClipMaxValue, m_ui->labelClipMaxValueUnit },
	};
	// The toggle slots are blocked, so the enabled state of the field and its unit label is set
	// here by hand to follow the box.
	for (const auto & c : clipping) {
		const bool set = cc.paraSet(c.para);
		c.box->setChecked(set);
		c.edit->setEnabled(set);
		c.unitLabel->setEnabled(set);
		if (set)
			c.edit->setFromParameterOrClear(cc.m_para[c.para], m_valueUnit);
		else
			c.edit->setValue(0);
	}
}


void KorClimateConditionEditDialog::storeFilePage(ClimateCond & cc) const {
	// The last argument of these calls is the flag's default state. It has to agree with the table
	// of defaults in edit(), which decides whether a stored flag is kept as it was.
	KorGuiUtils::setFlagFromCheckBox(m_ui->checkBoxConstantExtrapolation, FLAG, ClimateCond::CF_ExtendData, cc.m_flag, false);
	KorGuiUtils::setFlagFromCheckBox(m_ui->checkBoxLinearInterpolation, FLAG, ClimateCond::CF_UseInterpolation, cc.m_flag, true);
	KorGuiUtils::setFlagFromCheckBox(m_ui->checkBoxUseCyclicData, FLAG, ClimateCond::CF_Cyclic, cc.m_flag, true);
	// The path comes from the label and not from the chooser, so a reference such as "${Project
	// Directory}/climate/wind.csv" is stored with its placeholder and the project can be moved.
	cc.m_filename = KorGuiUtils::toPath(m_ui->labelFileNameReference->text());
	storeShiftAndClipping(cc);
}


void KorClimateConditionEditDialog::storeShiftAndClipping(ClimateCond & cc) const {
	KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditShiftValue, PARA, ClimateCond::CP_ShiftValue, cc.m_para,
		m_ui->labelShiftValueUnit->text());
	if (m_ui->checkBoxClipMin->isChecked())
		KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditClipMinValue, PARA, ClimateCond::CP_MinClippingValue,
			cc.m_para, m_ui->labelClipMinValueUnit->text());
	else
		cc.m_para[ClimateCond::CP_MinClippingValue] = ZEK::Parameter();
	if (m_ui->checkBoxClipMax->isChecked())
		KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditClipMaxValue, PARA, ClimateCond::CP_MaxClippingValue,
			cc.m_para, m_ui->labelClipMaxValueUnit->text());
	else
		cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter();
}


// Expects the new type and kind in the given condition, and m_valueUnit to belong to that type,
// which holds because the type slot sets it together with the combo box.
void KorClimateConditionEditDialog::clearOtherKindParameters(ClimateCond & cc) const {
	// the inputs of the kind pages; clipping applies to every kind and stays while its unit fits
	// the quantity
	for (ClimateCond::para_t p : { ClimateCond::CP_ConstantValue, ClimateCond::CP_MeanValue, ClimateCond::CP_Amplitude1,
		 ClimateCond::CP_OscPeriod1, ClimateCond::CP_PhaseShift1, ClimateCond::CP_Amplitude2,
		 ClimateCond::CP_OscPeriod2, ClimateCond::CP_PhaseShift2 })
	{
		cc.m_para[p] = ZEK::Parameter();
	}
	for (ClimateCond::para_t p : { ClimateCond::CP_MinClippingValue, ClimateCond::CP_MaxClippingValue })
		if (cc.paraSet(p) && cc.m_para[p].IO_unit.baseId() != m_valueUnit.baseId())
			cc.m_para[p] = ZEK::Parameter();
	// the shift applies to data files only
	const ZEK::Unit differenceUnit(differenceUnitName(m_valueUnit).toStdString());
	// The shift is a difference, so its unit is compared with the difference unit. It survives a
	// change of type if the kind is still a data file and the base unit fits.
	if (cc.m_kind != ClimateCond::CK_TabulatedData || cc.m_para[ClimateCond::CP_ShiftValue].IO_unit.baseId() != differenceUnit.baseId())
		cc.m_para[ClimateCond::CP_ShiftValue] = ZEK::Parameter();
	// File name and flags describe a data file; for other kinds they are removed, so that no
	// unused file reference stays in the project.
	if (cc.m_kind != ClimateCond::CK_TabulatedData) {
		cc.m_filename = ZEK::Path();
		for (int i = 0; i < ClimateCond::NUM_CF; ++i)
			cc.m_flag[i] = ZEK::Flag();
	}
}


void KorClimateConditionEditDialog::updateFileNameReference() {
	const QString chosen = m_ui->filepathClimateDataFile->filename().trimmed();
	// The text is remembered untrimmed, because the editing slot compares it with the untrimmed
	// text of the chooser.
	m_ui->filepathClimateDataFile->setProperty(REFERENCED_FILE, m_ui->filepathClimateDataFile->filename());
	if (chosen.isEmpty()) {
		m_ui->labelFileNameReference->setText(QString());
		return;
	}
	KorProjectHandler * handler = projectHandler();
	// Without a saved project there is no directory to be relative to, so the path is used as
	// chosen, whatever mode is selected.
	if (handler == nullptr || handler->projectFile().isEmpty() || m_ui->radioButtonAbsoluteFilePath->isChecked()) {
		m_ui->labelFileNameReference->setText(chosen);
		return;
	}
	QString placeholder;
	ZEK::Path baseDir;
	if (m_ui->radioButtonRelativeFilePath->isChecked()) {
		placeholder = "${Project Directory}/";
		// For a project file in "/data/house" the file "/data/house/climate/wind.csv" becomes
		// "${Project Directory}/climate/wind.csv".
		baseDir = KorGuiUtils::toPath(handler->projectFile()).parentPath();
	}
	else if (m_ui->radioButtonRelToUserClimateDB->isChecked()) {
		placeholder = "${User Climate Database}/";
		// If there are no settings the base directory stays unset, and the test below then falls
		// back to the chosen path.
		if (KorSettings::instance() != nullptr)
			baseDir = KorGuiUtils::toPath(KorSettings::instance()->directory(KorSettings::UserClimateDatabase));
	}
	else
		return;
	// A column suffix such as "?3" is not split off here, so the choice of column becomes part of
	// the stored reference.
	const ZEK::Path path = KorGuiUtils::toPath(chosen);
	std::string reason;
	// a file that cannot be reached from the base directory keeps its absolute path
	if (!baseDir.isValid() || !path.canCreateRelativePath(baseDir, reason)) {
		m_ui->labelFileNameReference->setText(chosen);
		return;
	}
	m_ui->labelFileNameReference->setText(placeholder + QString::fromStdString(path.relativePath(baseDir).str()));
}


void KorClimateConditionEditDialog::on_pushButtonImportDataFile_clicked() {
	KorProjectHandler * handler = projectHandler();
	// The copy goes into a folder beside the project file, so the project needs a place on disk
	// first.
	if (handler == nullptr || handler->projectFile().isEmpty()) {
		Panelo::Dialogs::critical(this, QString(), tr("Please save the project first!"));
		return;
	}
	const QString chosen = Panelo::Dialogs::getOpenFileName(this, tr("Select filename"), QString(),
		tr("Climate data files (*.ccd *.tsv *.csv *.k6o);;All files (*.*)"), KorGuiUtils::fileDialogOptions());
	if (chosen.isEmpty())
		return;

	// a folder "Climate" (made on a system that ignores case) is the folder
	const QDir projectDir = QFileInfo(handler->projectFile()).absoluteDir();
	QString climateName = "climate";
	for (const QString & entry : projectDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
		if (entry.compare(climateName, Qt::CaseInsensitive) == 0) {
			climateName = entry;
			break;
		}
	const QString dirPath = projectDir.filePath(climateName);
	QDir dir(dirPath);
	// mkdir() creates one level, which is enough because the project's own folder is already
	// there.
	if (!dir.exists() && !QDir().mkdir(dirPath)) {
		Panelo::Dialogs::critical(this, QString(), tr("Cannot create directory '%1'.").arg(dirPath));
		return;
	}
	const QFileInfo source(chosen);
	QString targetName = source.fileName();
	// a twin of a file there (other case, other composition of its characters) or a name another
	// project of the folder refers to is somebody else's: the copy gets a free name; the file of
	// this very name is replaced only when the user agrees
	if (!QFileInfo::exists(dirPath + "/" + targetName) && !QFileInfo(dirPath + "/" + targetName).isSymLink()
		&& source.absoluteFilePath() != QFileInfo(dirPath + "/" + targetName).absoluteFilePath())
	{
		const QStringList otherProjects = KorFreeFileName::projectFileTexts(projectDir.absolutePath(), handler->projectFile());
		const QString suffix = source.suffix().isEmpty() ? QString() : "." + source.suffix();
		targetName = KorFreeFileName::freeName(dirPath, climateName, otherProjects, targetName,
			[&](int n) { return source.completeBaseName() + "_" + QString::number(n) + suffix; });
	}
	const QString target = dirPath + "/" + targetName;
	const auto useTarget = [&]() {
		m_ui->filepathClimateDataFile->setFilename(target);
		m_ui->radioButtonRelativeFilePath->setChecked(true);
		// Called explicitly, because the radio button emits nothing if the relative mode was
		// already on, and the label would then keep the former file.
		updateFileNameReference();
		onParameterEditingFinished();
	};
	// Copying a file onto itself is avoided: a file picked from the climate folder is just
	// referenced.
	if (source.absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
		useTarget();
		return;
	}
	// a link of that name (also one to nothing) would be written through, outside the folder
	if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
		if (!Panelo::Dialogs::question(this, QString(),
				tr("File '%1' exists already in directory '%2', overwrite?").arg(targetName, dirPath)))
		{
			return;
		}
	}
	// the existing file is replaced only once the copy is complete
	if (!KorGuiUtils::copyReplacing(chosen, target)) {
		Panelo::Dialogs::critical(this, QString(),
			tr("Cannot copy climate data file '%1' to target directory '%2'.").arg(chosen, dirPath));
		return;
	}
	useTarget();
}


void KorClimateConditionEditDialog::on_pushButtonEditTexteditor_clicked() {
	int column = 1;
	// The column suffix is removed, since "wind.csv?2" is not the name of a file on disk and the
	// test for existence would fail.
	const ZEK::Path path = splitColumn(KorGuiUtils::toPath(m_ui->filepathClimateDataFile->filename()), column);
	if (path.isValid() && path.exists() && KorSettings::instance() != nullptr) {
		KorSettings::instance()->openFileInTextEditor(this, QString::fromStdString(path.str()));
		return;
	}
	Panelo::Dialogs::critical(this, tr("Invalid filename"), tr("Cannot edit file, file does not exist, yet."));
}


void KorClimateConditionEditDialog::refreshFilePreview(ClimateCond & cc) {
	cc.m_flag[ClimateCond::CF_Cyclic].set("CyclicFlagDummyKeyword", m_ui->checkBoxUseCyclicData->isChecked());
	// The preview reads the chooser's path, with placeholders already resolved where that was
	// possible, while storing uses the reference in the label.
	cc.m_filename = KorGuiUtils::toPath(m_ui->filepathClimateDataFile->filename());
	storeShiftAndClipping(cc);
	// Hidden first, so that each early return below leaves the list invisible for files without a
	// choice of columns.
	m_ui->widgetColumnSelection->setVisible(false);

	int column = 1;
	const ZEK::Path path = splitColumn(cc.m_filename, column);
	const std::string extension = ZEK::toLower(path.extension());
	// Other formats go to the preview directly; the column list is built for tables with a caption
	// line alone.
	if (extension != "tsv" && extension != "csv") {
		m_ui->widgetClimatePreview->setClimateData(cc);
		return;
	}

	ZEK::CSVReader reader;
	try {
		ZEK::Path resolved = path;
		if (KorProjectHandler * handler = projectHandler())
			resolved = handler->replacePathPlaceholders(resolved);
		reader.m_separationCharacter = '\t';
		reader.read(resolved, true, true);
	}
	catch (...) {
		// Any failure while resolving or reading ends in a message inside the preview. No dialog
		// is opened, because this runs during ordinary editing and would interrupt the user after
		// each field.
		m_ui->widgetClimatePreview->showMessage(tr("Error reading data file."));
		return;
	}
	// Two captions mean the leading column and one data column, so there is nothing to choose.
	if (reader.m_captions.size() == 2) {
		m_ui->widgetClimatePreview->setClimateData(cc);
		return;
	}

	m_ui->widgetColumnSelection->setVisible(true);
	QListWidget * list = m_ui->listWidgetColumnSelection;
	// Clearing the list and setting its current row would reach the selection slot, which changes
	// the file name and refreshes the preview, and so would come back here again.
	const QSignalBlocker blocker(list);
	list->clear();
	// The list starts at 1 because column 0 is the leading column of the table. This number is
	// also what the path suffix uses, so list row 0 stands for "?1".
	for (unsigned int i = 1; i < reader.m_captions.size(); ++i) {
		QString unitText = i < reader.m_units.size() ? QString::fromStdString(reader.m_units[i]) : QString();
		if (unitText.isEmpty())
			unitText = "-";
		QListWidgetItem * item = new QListWidgetItem(
			QString("%1 [%2]").arg(QString::fromStdString(reader.m_captions[i]), unitText));
		item->setData(Qt::UserRole + 1, unitText);
		try {
			// The constructor throws for a unit it does not know, which gives the item the mark
			// -2. A known unit of another quantity gives -1, and a fitting one the column number.
			// The selection slot tells the three cases apart by this value.
			const ZEK::Unit unit(unitText.toStdString());
			if (unit.baseId() == m_valueUnit.baseId()) {
				item->setData(Qt::UserRole, static_cast<int>(i));
				item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
			}
			else {
				item->setData(Qt::UserRole, -1);
				item->setFlags(Qt::ItemIsEnabled);
				item->setForeground(QBrush(Qt::gray));
			}
		}
		catch (...) {
			item->setData(Qt::UserRole, -2);
			item->setForeground(QBrush(Qt::gray));
		}
		list->addItem(item);
	}
	const int rows = static_cast<int>(reader.m_captions.size());
	// Columns count from 1 and list rows from 0: with four captions and the suffix "?2" this is
	// min(2, 4) - 1 = 1, the second row, which holds column 2.
	list->setCurrentRow(std::min(column, rows) - 1);
	m_ui->widgetClimatePreview->setClimateData(cc);
}


void KorClimateConditionEditDialog::on_listWidgetColumnSelection_currentItemChanged(QListWidgetItem * current) {
	// There is no current item when the list is emptied, and so no column to take over.
	if (current == nullptr)
		return;
	const int column = current->data(Qt::UserRole).toInt();
	const QString unitText = current->data(Qt::UserRole + 1).toString();
	const QString valueUnit = QString::fromStdString(m_valueUnit.name());
	// A column with an unfit unit can still become current, so the reason is shown in the preview
	// and the path keeps the column it had.
	if (column == -1) {
		m_ui->widgetClimatePreview->showMessage(tr("The data of this column has an incompatible unit. "
			"Expected a unit that can be converted to '%1', but column has unit '%2'.").arg(valueUnit, unitText));
		return;
	}
	if (column == -2) {
		m_ui->widgetClimatePreview->showMessage(tr("The data of this column has an unknown/undefined unit '%2'. "
			"Expected a unit that can be converted to '%1'.").arg(valueUnit, unitText));
		return;
	}
	int oldColumn = 1;
	const ZEK::Path path = splitColumn(KorGuiUtils::toPath(m_ui->filepathClimateDataFile->filename()), oldColumn);
	// The old suffix was split off before, so picking column 3 turns "wind.csv?2" into
	// "wind.csv?3" and does not append a second suffix.
	m_ui->filepathClimateDataFile->setFilename(QString("%1?%2").arg(QString::fromStdString(path.str())).arg(column));
	updateFileNameReference();
	// This has to stay last: the refresh clears the list and thereby deletes the item passed to
	// this slot, so the item must not be used after it.
	onParameterEditingFinished();
}
