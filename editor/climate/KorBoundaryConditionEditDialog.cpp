/*
 * Edits one boundary condition through a stack of pages, one per type plus replacements for
 * particular pairs of type and kind. edit() fills the combo boxes and hands the record to all
 * pages, so that the user can switch type without losing what was read. Changing type or kind
 * remembers the kind for that type and brings up the page found by widgetFor(). accept() keeps the
 * dialog open until name, current page and schedule pass; only then does edit() let the current
 * page write into a local record and assign it to the caller's. Combo boxes are refilled with
 * signals blocked, and the handlers are called directly where needed.
 */
#include "KorBoundaryConditionEditDialog.h"
#include "ui_KorBoundaryConditionEditDialog.h"

#include <algorithm>

#include <QLayout>
#include <QSignalBlocker>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ScreenFit.h>

#include "KeywordListQt.h"
#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionWidgetAirConvection.h"
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "KorBoundaryConditionWidgetHeatCondPipeModel.h"
#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"
#include "KorBoundaryConditionWidgetSolutionContact.h"
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetWaterContact.h"
#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"
#include "KorIDName.h"
#include "KorNameCompletion.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"

using KORVINA::BoundaryCond;

namespace {

/*! The kinds a type offers, in the order of the kind combo box. */
std::vector<int> offeredKinds(int type) {
	// The order sets only the positions in the combo box; the kind itself travels as item data, so
	// reordering does not change records. A new type needs a list here, a page at its index in
	// m_kindWidgets and a default kind that occurs in its list.
	switch (type) {
		case BoundaryCond::BT_HeatConduction:
			return { BoundaryCond::BK_SurfaceValue, BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_Exchange,
					 BoundaryCond::BK_ExchangeVelocity, BoundaryCond::BK_PipeCollectorModel };
		case BoundaryCond::BT_VaporDiffusion:
			return { BoundaryCond::BK_Exchange, BoundaryCond::BK_ExchangeVelocity };
		case BoundaryCond::BT_WindDrivenRain:
			return { BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_StandardRainModel, BoundaryCond::BK_ASHRAE160RainModel };
		case BoundaryCond::BT_ShortWaveRadiation:
			return { BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_StandardRadiationModel };
		case BoundaryCond::BT_LongWaveRadiation:
			return { BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_LongWaveComponents };
		case BoundaryCond::BT_WaterContact:
		case BoundaryCond::BT_SolutionContact:
			return { BoundaryCond::BK_ImposedFlux, BoundaryCond::BK_SurfaceValue, BoundaryCond::BK_HydrostaticProfile };
		case BoundaryCond::BT_AirConvection:
		case BoundaryCond::BT_VOCDiffusion:
			return { BoundaryCond::BK_Exchange };
		default:
			return {};
	}
}

/*! "description [keyword]" of an enumerator. */
QString enumText(const char * category, int value) {
	return QString("%1 [%2]").arg(KeywordListQt::description(category, value),
		QString::fromUtf8(KORVINA::KeywordList::Keyword(category, value)));
}

} // namespace


KorBoundaryConditionEditDialog::KorBoundaryConditionEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorBoundaryConditionEditDialog)
{
	// setupUi() also connects the on_<object>_<signal> slots by name, so renaming a widget in the
	// form cuts its slot off without a compile error.
	m_ui->setupUi(this);
	KorNameCompletion::makeCaseSensitive(m_ui->comboBoxSchedule);
	{
		// The first item added becomes current and would run the type handler before the pages
		// exist. The kind box therefore stays empty and disabled until edit() calls that handler.
		const QSignalBlocker block(m_ui->comboBoxType);
		for (int type = 0; type < BoundaryCond::NUM_BT; ++type)
			m_ui->comboBoxType->addItem(enumText("BoundaryCond::condition_t", type));
	}
	m_ui->comboBoxKind->setEnabled(false);

	// the pages of the types, in type order, then the pages of special (type, kind) pairs
	m_kindWidgets = {
		new KorBoundaryConditionWidgetHeatCond(this),
		new KorBoundaryConditionWidgetVapDiff(this),
		new KorBoundaryConditionWidgetWindDrivenRain(this),
		new KorBoundaryConditionWidgetShortWaveRadiation(this),
		new KorBoundaryConditionWidgetLongWaveRadiation(this),
		new KorBoundaryConditionWidgetWaterContact(this),
		new KorBoundaryConditionWidgetAirConvection(this),
		new KorBoundaryConditionWidgetVOCDiffusion(this),
		new KorBoundaryConditionWidgetSolutionContact(this)
	};
	// widgetFor() looks in this map first, so these two pages win over the general page of their
	// type.
	m_specialKindWidgets[{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel }] =
		new KorBoundaryConditionWidgetHeatCondPipeModel(this);
	m_specialKindWidgets[{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel }] =
		new KorBoundaryConditionWidgetWindDrivenRainASHRAE160(this);

	m_ui->stackedWidget->setContentsMargins(0, 0, 0, 0);
	std::vector<KorBoundaryConditionAbstractWidget *> pages = m_kindWidgets;
	for (const auto & special : m_specialKindWidgets)
		pages.push_back(special.second);
	for (KorBoundaryConditionAbstractWidget * page : pages) {
		if (page->layout() != nullptr)
			page->layout()->setContentsMargins(0, 0, 0, 0);
		// The stacked widget becomes the parent of the page and deletes it; both page containers
		// hold plain pointers.
		m_ui->stackedWidget->addWidget(page);
	}
	// the tallest kind pages scroll on small screens; OK and Cancel stay on the screen
	Panelo::scrollAreaAround(m_ui->stackedWidget);

	// Starting values only: edit() and both combo box handlers overwrite them, and the choices
	// last as long as the dialog object, across several calls of edit().
	m_defaultKinds = {
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange },
		{ BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel },
		{ BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_StandardRadiationModel },
		{ BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BK_LongWaveComponents },
		{ BoundaryCond::BT_WaterContact, BoundaryCond::BK_SurfaceValue },
		{ BoundaryCond::BT_AirConvection, BoundaryCond::BK_Exchange },
		{ BoundaryCond::BT_VOCDiffusion, BoundaryCond::BK_Exchange },
		{ BoundaryCond::BT_SolutionContact, BoundaryCond::BK_SurfaceValue }
	};
}


KorBoundaryConditionEditDialog::~KorBoundaryConditionEditDialog() {
	// Frees only the struct of pointers; the widgets belong to the dialog's object tree.
	delete m_ui;
}


void KorBoundaryConditionEditDialog::showEvent(QShowEvent * event) {
	QDialog::showEvent(event);
	Panelo::fitToScreen(this);
}


QString KorBoundaryConditionEditDialog::noScheduleText() {
	// Serves as list entry and as marker for "no schedule". It is compared with trimmed text, so a
	// translation must not begin or end with a blank.
	return tr("<no schedule/always enabled>");
}


bool KorBoundaryConditionEditDialog::edit(KORVINA::BoundaryCond & bc, int index) {
	m_bc = &bc;
	m_index = index;
	// Both must be set before the type handler runs below, which uses them to add a stored kind
	// that the type does not list.
	m_storedType = bc.m_type;
	m_storedKind = bc.m_kind;
	m_ui->lineEditName->setText(QString::fromStdString(bc.m_name));

	// A new record carries NUM_BT, which is no valid position, and opens with the first type.
	const int type = (bc.m_type < BoundaryCond::NUM_BT) ? static_cast<int>(bc.m_type) : 0;
	// The type handler selects the remembered kind, so entering the record's kind here is what
	// makes it appear.
	if (bc.m_kind != BoundaryCond::NUM_BK)
		m_defaultKinds[type] = bc.m_kind;
	{
		const QSignalBlocker block(m_ui->comboBoxType);
		m_ui->comboBoxType->setCurrentIndex(type);
		// Called directly because setCurrentIndex() emits nothing when the index stays the same,
		// as on a second edit() of the same type. With the signal blocked the handler runs exactly
		// once either way.
		on_comboBoxType_currentIndexChanged(type);
	}

	{
		const QSignalBlocker block(m_ui->comboBoxSchedule);
		m_ui->comboBoxSchedule->clear();
		m_ui->comboBoxSchedule->addItem(noScheduleText());
		for (const KORVINA::Schedule & s : KorProjectHandler::instance()->project().m_conditions.m_schedules)
			m_ui->comboBoxSchedule->addItem(QString::fromStdString(s.m_name));
		if (!bc.m_scheduleName.empty()) {
			// a schedule of the project is selected, any other name is shown as typed
			const QString name = QString::fromStdString(bc.m_scheduleName);
			const int item = KorScheduleEditDialog::projectScheduleIndex(bc.m_scheduleName);
			// Entry 0 is the "no schedule" text, so schedule 0 of the project sits at position 1.
			if (item >= 0)
				m_ui->comboBoxSchedule->setCurrentIndex(item + 1);
			else
				m_ui->comboBoxSchedule->setEditText(name);
		}
		on_comboBoxSchedule_editTextChanged(m_ui->comboBoxSchedule->currentText());
	}

	for (KorBoundaryConditionAbstractWidget * page : m_kindWidgets)
		page->setData(bc);
	for (const auto & special : m_specialKindWidgets)
		special.second->setData(bc);

	// Nothing has been written to bc up to this point, so returning here leaves the caller's
	// record as it was.
	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;

	const BoundaryCond::condition_t editedType = static_cast<BoundaryCond::condition_t>(m_ui->comboBoxType->currentIndex());
	const BoundaryCond::kind_t editedKind = m_ui->comboBoxKind->isEnabled() ? static_cast<BoundaryCond::kind_t>(currentKind())
		: BoundaryCond::NUM_BK;
	// the page changes the record as it was stored only where it shows something; a record of
	// another type or kind starts from nothing and gets what the page shows
	BoundaryCond edited = (editedType == bc.m_type && editedKind == bc.m_kind) ? bc : BoundaryCond();
	edited.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	// Name, type and kind go in before storeData(), since the helpers of the pages compare type
	// and kind with those of the record shown.
	edited.m_type = editedType;
	edited.m_kind = editedKind;
	widgetFor(editedType, editedKind)->storeData(edited);
	const QString schedule = m_ui->comboBoxSchedule->currentText().trimmed();
	if (schedule == noScheduleText())
		edited.m_scheduleName.clear();
	else
		edited.m_scheduleName = schedule.toStdString();
	bc = edited;
	return true;
}


KorBoundaryConditionAbstractWidget * KorBoundaryConditionEditDialog::widgetFor(int type, int kind) const {
	const auto special = m_specialKindWidgets.find({ type, kind });
	if (special != m_specialKindWidgets.end())
		return special->second;
	// Types are used directly as indices, so the order of m_kindWidgets must follow condition_t.
	// Heat conduction with BK_Exchange ends here, while with BK_PipeCollectorModel it has already
	// returned its special page.
	if (type < 0 || type >= static_cast<int>(m_kindWidgets.size()))
		return nullptr;
	return m_kindWidgets[static_cast<size_t>(type)];
}


void KorBoundaryConditionEditDialog::updateScheduleComboBox(const QString & name) {
	const QSignalBlocker block(m_ui->comboBoxSchedule);
	m_ui->comboBoxSchedule->clear();
	m_ui->comboBoxSchedule->addItem(noScheduleText());
	for (const KORVINA::Schedule & s : KorProjectHandler::instance()->project().m_conditions.m_schedules)
		m_ui->comboBoxSchedule->addItem(QString::fromStdString(s.m_name));
	// Exact and case-sensitive, so that names differing only in case stay distinct. With no match
	// the choice falls back to entry 0.
	const int item = m_ui->comboBoxSchedule->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
	m_ui->comboBoxSchedule->setCurrentIndex(item < 0 ? 0 : item);
	// The signal is blocked, so the button text has to be brought up to date by hand.
	on_comboBoxSchedule_editTextChanged(m_ui->comboBoxSchedule->currentText());
}


void KorBoundaryConditionEditDialog::accept() {
	// A disabled name field is not checked.
	if (m_ui->lineEditName->isEnabled()) {
		const auto taken = [this](const QString & name) {
			return KorIDName::isTaken(name, KorProjectHandler::instance()->project().m_conditions.m_boundaryConditions, m_index);
		};
		if (!KorIDName::accept(this, m_ui->lineEditName, taken))
			return;
	}

	// Only the page on display is checked, as edit() stores from that page alone; entries on other
	// pages cannot block closing.
	KorBoundaryConditionAbstractWidget * page = widgetFor(m_ui->comboBoxType->currentIndex(), currentKind());
	if (page != nullptr && !page->checkData())
		return;

	const QString schedule = m_ui->comboBoxSchedule->currentText().trimmed();
	// An emptied field is not the "no schedule" entry and is looked up like any other name.
	if (schedule != noScheduleText() && KorScheduleEditDialog::projectScheduleIndex(schedule.toStdString()) < 0) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("There is no schedule with the ID name '%1' defined.").arg(schedule));
		m_ui->comboBoxSchedule->setFocus();
		return;
	}
	QDialog::accept();
}


int KorBoundaryConditionEditDialog::currentKind() const {
	// Without a selection the data is an invalid QVariant, which toInt() turns into 0.
	return m_ui->comboBoxKind->currentData().toInt();
}


void KorBoundaryConditionEditDialog::showPage(int type, int kind) {
	KorBoundaryConditionAbstractWidget * page = widgetFor(type, kind);
	// With no page for the pair, the page shown before stays current.
	if (page == nullptr)
		return;
	m_ui->stackedWidget->setCurrentWidget(page);
	page->setKind(kind);
}


void KorBoundaryConditionEditDialog::on_comboBoxType_currentIndexChanged(int index) {
	// Clearing and refilling would otherwise run the kind handler for passing selections and
	// overwrite the remembered kind.
	const QSignalBlocker block(m_ui->comboBoxKind);
	m_ui->comboBoxKind->clear();
	std::vector<int> kinds = offeredKinds(index);
	// a stored record of a kind its type does not offer shows that kind, so that it is kept
	if (index == m_storedType && m_storedKind >= 0 && m_storedKind < BoundaryCond::NUM_BK
		&& std::find(kinds.begin(), kinds.end(), m_storedKind) == kinds.end())
	{
		// An air convection record stored with BK_ImposedFlux gets the list { BK_Exchange,
		// BK_ImposedFlux }; edit() has remembered its kind, so findData() selects position 1. A
		// new record has NUM_BK and adds nothing.
		kinds.push_back(m_storedKind);
	}
	for (int kind : kinds)
		m_ui->comboBoxKind->addItem(enumText("BoundaryCond::kind_t", kind), kind);
	m_ui->comboBoxKind->setEnabled(true);

	const auto remembered = m_defaultKinds.find(index);
	// Searches by kind, not by position: the default BK_SurfaceValue of water contact is found at
	// position 1. A result of -1 leaves the box without a selection.
	const int item = (remembered != m_defaultKinds.end()) ? m_ui->comboBoxKind->findData(remembered->second) : -1;
	m_ui->comboBoxKind->setCurrentIndex(item);
	const int kind = currentKind();
	m_defaultKinds[m_ui->comboBoxType->currentIndex()] = kind;
	showPage(index, kind);
}


void KorBoundaryConditionEditDialog::on_comboBoxKind_currentIndexChanged(int index) {
	const int kind = m_ui->comboBoxKind->itemData(index).toInt();
	const int type = m_ui->comboBoxType->currentIndex();
	m_defaultKinds[type] = kind;
	showPage(type, kind);
}


void KorBoundaryConditionEditDialog::on_comboBoxSchedule_editTextChanged(const QString & arg1) {
	const QString text = arg1.trimmed();
	// The label follows the same lookup that accept() uses, so "Edit..." appears just for names
	// accept() would find in the project.
	if (text != noScheduleText() && KorScheduleEditDialog::projectScheduleIndex(text.toStdString()) >= 0)
		m_ui->pushButtonEditSchedule->setText(tr("Edit..."));
	else
		m_ui->pushButtonEditSchedule->setText(tr("Create new..."));
}


void KorBoundaryConditionEditDialog::on_pushButtonEditSchedule_clicked() {
	if (m_scheduleEditDialog == nullptr)
		m_scheduleEditDialog = new KorScheduleEditDialog(this);
	const QString text = m_ui->comboBoxSchedule->currentText().trimmed();
	// An empty name is passed when no schedule is chosen. The variable is read again after the
	// call, so the combo box selects the name the schedule editor leaves in it.
	std::string name = text == noScheduleText() ? std::string() : text.toStdString();
	// On failure the combo box keeps its text and list.
	if (!m_scheduleEditDialog->editOrCreateProjectSchedule(name))
		return;
	updateScheduleComboBox(QString::fromStdString(name));
}
