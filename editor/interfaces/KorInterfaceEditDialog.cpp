#include "KorInterfaceEditDialog.h"
#include "ui_KorInterfaceEditDialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QLayout>
#include <QScreen>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Unit.h>

#include <tinyxml.h>

#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorInterfaceData.h"
#include "KorInterfaceDetailedConversion.h"
#include "KorInterfaceEditWidgetBase.h"
#include "KorProjectHandler.h"

using KORVINA::Interface;

namespace {

QString keywordEntry(const char * category, int value) {
	return QString("%1 [%2]").arg(KeywordListQt::description(category, value))
		.arg(QString::fromStdString(KORVINA::KeywordList::Keyword(category, value)));
}

} // namespace


KorInterfaceEditDialog::KorInterfaceEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorInterfaceEditDialog)
{
	m_ui->setupUi(this);

	const bool typeBlocked = m_ui->comboBoxType->blockSignals(true);
	for (int t = 0; t < Interface::NUM_IT; ++t)
		m_ui->comboBoxType->addItem(keywordEntry("Interface::type_t", t), t);
	m_ui->comboBoxType->blockSignals(typeBlocked);
	const bool sideBlocked = m_ui->comboBoxOtherSideType->blockSignals(true);
	for (int s = 0; s < Interface::NUM_OST; ++s)
		m_ui->comboBoxOtherSideType->addItem(keywordEntry("Interface::otherSideType_t", s), s);
	m_ui->comboBoxOtherSideType->setCurrentIndex(m_ui->comboBoxOtherSideType->findData(static_cast<int>(Interface::OST_SideOther)));
	m_ui->comboBoxOtherSideType->setEnabled(false);
	m_ui->comboBoxOtherSideType->blockSignals(sideBlocked);

	// a typed angle is the box's text, never an entry of its list (the dialog is reused)
	for (QComboBox * angle : { static_cast<QComboBox *>(m_ui->comboBoxOrientation), static_cast<QComboBox *>(m_ui->comboBoxInclination) })
		KorInterfaceEditWidgetBase::keepTypedText(angle);
	m_ui->comboBoxOrientation->addItem(tr("0 Deg (North)"), 0);
	m_ui->comboBoxOrientation->addItem(tr("90 Deg (East)"), 90);
	m_ui->comboBoxOrientation->addItem(tr("180 Deg (South)"), 180);
	m_ui->comboBoxOrientation->addItem(tr("270 Deg (West)"), 270);
	m_ui->comboBoxInclination->addItem(tr("0 Deg (facing upwards - roof)"), 0);
	m_ui->comboBoxInclination->addItem(tr("90 Deg (vertical - wall)"), 90);
	m_ui->comboBoxInclination->addItem(tr("180 Deg (facing downwards)"), 180);
	// with their ranges, the boxes mark an angle beyond them (a stored one too) as the pages' fields do
	m_ui->comboBoxOrientation->setup(0, 360, tr("Orientation angle out of range."), true, true);
	m_ui->comboBoxInclination->setup(0, 180, tr("Inclination angle out of range."), true, true);
	m_ui->stackedWidgetInterfaceType->layout()->setContentsMargins(0, 0, 0, 0);

	const std::pair<int, QWidget *> pages[] = {
		{ Interface::IT_EngineeringIndoor, m_ui->pageIndoors }, { Interface::IT_EngineeringOutdoor, m_ui->pageOutdoors },
		{ Interface::IT_Detailed, m_ui->pageDetailed }, { Interface::IT_GroundContact, m_ui->pageGround },
		{ Interface::IT_External, m_ui->pageExternal }
	};
	for (const auto & page : pages) {
		const int index = m_ui->stackedWidgetInterfaceType->indexOf(page.second);
		m_typeToPage[page.first] = index;
		m_pageToType[index] = page.first;
	}
	m_ui->stackedWidgetInterfaceType->setCurrentWidget(m_ui->pageGround);

	const QSize preferred(1150, 900);
	if (QScreen * screen = QGuiApplication::primaryScreen()) {
		const QRect available = screen->availableGeometry();
		setMinimumSize(std::min(800, available.width() - 40), std::min(700, available.height() - 40));
		if (preferred.width() < available.width() - 40 && preferred.height() < available.height() - 40)
			resize(preferred);
		else
			resize(minimumSize());
	}
	else {
		setMinimumSize(900, 700);
		resize(minimumSize());
	}
}


KorInterfaceEditDialog::~KorInterfaceEditDialog() {
	delete m_ui;
}


bool KorInterfaceEditDialog::edit(KORVINA::Interface & iface, int index, bool copyOfStored) {
	m_interface = &iface;
	m_index = index;
	m_stored = index >= 0 || copyOfStored;
	populateUi(iface);
	holdShownValues(m_stored);
	// what the form holds before the user changes anything: a stored interface that the user
	// left as it was stays as it was read (generated references, the values of a preset)
	m_shown.reset(new KORVINA::Interface(iface));
	storeInterface(*m_shown);
	m_shownText = xmlText(*m_shown);
	const int result = Panelo::Dialogs::exec(*this);
	if (result == QDialog::Accepted)
		iface = resultRecord();
	m_shown.reset();
	m_interface = nullptr;
	m_stored = false;
	return result == QDialog::Accepted;
}


void KorInterfaceEditDialog::holdShownValues(bool stored) {
	// a field left as it shows a stored value is judged as stored; one typed into by its rule
	KorInterfaceEditWidgetBase::markShownAsStored(*this, stored);
	// the inputs hold the values their texts show, as the check on OK reads them
	for (Panelo::ValidatingLineEdit * edit : findChildren<Panelo::ValidatingLineEdit *>())
		if (edit->isEnabled())
			edit->isValid();
}


KORVINA::Interface KorInterfaceEditDialog::resultRecord() {
	KORVINA::Interface edited = m_interface != nullptr ? *m_interface : KORVINA::Interface();
	storeInterface(edited);
	if (m_interface == nullptr || !m_stored || m_shown == nullptr)
		return edited;
	if (xmlText(edited) == m_shownText)
		return *m_interface;
	if (sameModel(edited, *m_shown))
		return keepingUntouched(*m_interface, *m_shown, edited, shownNumbers());
	// another type or model: the form's record (the set-up generates what the model needs), with
	// the stored value of every parameter the form holds as its fields show the stored one
	KORVINA::Interface result = edited;
	const std::vector<ShownNumber> shown = shownNumbers();
	for (int i = 0; i < Interface::NUM_IP; ++i) {
		const ZEK::Parameter & kept = m_interface->m_para[i];
		if (!edited.m_para[i].name.empty() && !kept.name.empty() && leftAsShown(kept, edited.m_para[i], shown))
			result.m_para[i] = kept;
	}
	for (int i = 0; i < Interface::NUM_FIV; ++i) {
		const ZEK::Parameter & kept = m_interface->m_fmuInputs[i];
		if (!edited.m_fmuInputs[i].name.empty() && !kept.name.empty() && leftAsShown(kept, edited.m_fmuInputs[i], shown))
			result.m_fmuInputs[i] = kept;
	}
	// another model or class of the same type: a stored parameter the new choice does not take
	// stays as stored, so that the old choice made again shows and takes it. Not taken is one the
	// form does not write (another model's own, a process switched off) and one it writes but the
	// run leaves aside (a load class's own coefficients, shown read-only)
	if (edited.m_type == m_interface->m_type) {
		std::vector<Interface::para_t> taken;
		bool judged = true;
		try {
			edited.createInterfaceData(nullptr, &taken);
		}
		catch (ZEK::Exception &) {
			judged = false;		// refused by the check on OK; what it takes is not known
		}
		for (int i = 0; i < Interface::NUM_IP; ++i) {
			const ZEK::Parameter & kept = m_interface->m_para[i];
			if (kept.name.empty())
				continue;
			const bool takenByRun = std::find(taken.begin(), taken.end(), static_cast<Interface::para_t>(i)) != taken.end();
			if (edited.m_para[i].name.empty() || (judged && !takenByRun))
				result.m_para[i] = kept;
		}
		// so does a flag of another indoor model (cooling, dehumidification, a jetted tub); an
		// outdoor process the form leaves unnamed is off
		if (edited.m_type != Interface::IT_EngineeringOutdoor)
			for (int i = 0; i < Interface::NUM_IF; ++i)
				if (edited.m_flag[i].name.empty() && !m_interface->m_flag[i].name.empty())
					result.m_flag[i] = m_interface->m_flag[i];
	}
	return result;
}


std::vector<KorInterfaceEditDialog::ShownNumber> KorInterfaceEditDialog::shownNumbers() const {
	std::vector<ShownNumber> numbers;
	const auto add = [&numbers](const QWidget * input, const QString & text) {
		ShownNumber n;
		n.input = input;
		bool ok = false;
		const double number = KorGuiUtils::toDouble(text, &ok);
		n.typed = ok && KorInterfaceEditWidgetBase::judgedByField(input);
		n.number = number;
		numbers.push_back(n);
	};
	for (const Panelo::ValidatingLineEdit * edit : findChildren<Panelo::ValidatingLineEdit *>())
		add(edit, edit->text());
	for (const Panelo::ValueInputComboBox * box : findChildren<Panelo::ValueInputComboBox *>())
		add(box, box->currentText());
	return numbers;
}


bool KorInterfaceEditDialog::leftAsShown(const ZEK::Parameter & stored, const ZEK::Parameter & edited,
	const std::vector<ShownNumber> & shown)
{
	if (stored.name != edited.name)
		return false;
	double value = 0;
	try {
		value = stored.get_value(edited.IO_unit);
	}
	catch (ZEK::Exception &) {
		return false;	// shown as a default or in the stored unit: the form's value
	}
	if (edited.value == stored.value)
		return true;
	// a number a field holds, as the page stores it (in the edited unit)
	const auto stores = [&edited](double number) {
		ZEK::Parameter p;
		p.set(edited.name, number, edited.IO_unit);
		return p.value == edited.value;
	};
	// a field typed into holds the number: left as shown only when the user typed what that
	// field shows for the stored value (as on the record's own model); never when the number
	// is the text of the stored value in another field's format
	bool typed = false;
	for (const ShownNumber & n : shown) {
		if (!n.typed || !stores(n.number))
			continue;
		typed = true;
		if (stores(KorInterfaceEditWidgetBase::heldAfterShowing(n.input, value)))
			return true;
	}
	if (typed)
		return false;
	for (const ShownNumber & n : shown)
		if (stores(KorInterfaceEditWidgetBase::heldAfterShowing(n.input, value)))
			return true;
	return false;
}


bool KorInterfaceEditDialog::sameModel(const KORVINA::Interface & a, const KORVINA::Interface & b) {
	return a.m_type == b.m_type && a.m_climateTypeIndoor == b.m_climateTypeIndoor
		&& a.m_climateTypeOutdoor == b.m_climateTypeOutdoor && a.m_climateTypeGround == b.m_climateTypeGround
		&& a.m_indoorWTAType == b.m_indoorWTAType;
}


bool KorInterfaceEditDialog::checkResultRecord() {
	try {
		judged(resultRecord()).checkParameters();
	}
	catch (ZEK::Exception & ex) {
		// the innermost entry says why; an angle it names gets the cursor
		const QString cause = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
			: ex.messageStack().front().m_message);
		const struct { const char * name; Panelo::ValueInputComboBox * box; QString message; } angles[] = {
			{ "Orientation", m_ui->comboBoxOrientation, tr("Orientation angle out of range.") },
			{ "Inclination", m_ui->comboBoxInclination, tr("Inclination angle out of range.") } };
		for (const auto & a : angles) {
			const QString name = QString::fromLatin1(a.name);
			if (!cause.contains("'" + name + "'") && !cause.startsWith(name + " "))
				continue;
			Panelo::Dialogs::critical(this, tr("Input error"), a.message + "\n" + cause);
			a.box->setFocus();
			return false;
		}
		Panelo::Dialogs::critical(this, tr("Input error"), tr("Invalid parameter of the interface.") + "\n" + cause);
		return false;
	}
	return true;
}


KORVINA::Interface KorInterfaceEditDialog::judged(const KORVINA::Interface & record) {
	// the project reader starts from a default interface: angles the record does not hold
	// (indoor, ground and external ones) are the defaults there
	KORVINA::Interface result = record;
	const KORVINA::Interface defaults;
	for (Interface::para_t p : { Interface::IP_Orientation, Interface::IP_Inclination })
		if (result.m_para[p].name.empty())
			result.m_para[p] = defaults.m_para[p];
	return result;
}


std::string KorInterfaceEditDialog::xmlText(const KORVINA::Interface & i) {
	TiXmlElement root("Interfaces");
	i.writeXML(&root);
	TiXmlPrinter printer;
	root.Accept(&printer);
	return std::string(printer.CStr());
}


KORVINA::Interface KorInterfaceEditDialog::keepingUntouched(const KORVINA::Interface & stored,
	const KORVINA::Interface & shown, const KORVINA::Interface & edited, const std::vector<ShownNumber> & numbers)
{
	// the stored record with what the user changed: a parameter or flag that the form holds as it
	// showed it stays as stored (also when the form does not show it at all)
	KORVINA::Interface result = stored;
	result.m_name = edited.m_name;
	for (int i = 0; i < Interface::NUM_IP; ++i) {
		const ZEK::Parameter & a = shown.m_para[i];
		const ZEK::Parameter & b = edited.m_para[i];
		const bool same = a.name == b.name && a.IO_unit.id() == b.IO_unit.id() && a.value == b.value;
		// a coefficient the form no longer writes belongs to a process switched off: only its flag
		// changes (a run and the conversion leave the coefficient out with the process), so that
		// the process switched on again shows and takes the stored one
		if (same || b.name.empty())
			continue;
		// a process switched on again shows its stored coefficient: left as shown it stays as stored
		const ZEK::Parameter & kept = stored.m_para[i];
		if (a.name.empty() && !kept.name.empty() && leftAsShown(kept, b, numbers))
			continue;
		result.m_para[i] = b;
	}
	// the outdoor heat exchange coefficients belong together: once one of them or the long-wave
	// state (which decides whether h_r counts) changed, the record holds all three as the form
	// holds them (one that held only some reads back as confirmed)
	const Interface::para_t heatExchange[] = { Interface::IP_OutdoorHeatTransferCoefficient,
		Interface::IP_OutdoorConvectiveHeatTransferCoefficient, Interface::IP_OutdoorRadiantHeatTransferCoefficient };
	const auto changed = [&](Interface::para_t p) {
		const ZEK::Parameter & a = shown.m_para[p];
		const ZEK::Parameter & b = edited.m_para[p];
		return a.name != b.name || a.IO_unit.id() != b.IO_unit.id() || a.value != b.value;
	};
	const ZEK::Flag & shownLongWave = shown.m_flag[Interface::IF_UseLongWaveRadiation];
	const ZEK::Flag & editedLongWave = edited.m_flag[Interface::IF_UseLongWaveRadiation];
	const bool longWaveChanged = shownLongWave.name != editedLongWave.name || shownLongWave.state != editedLongWave.state;
	if (longWaveChanged || std::any_of(std::begin(heatExchange), std::end(heatExchange), changed))
		for (Interface::para_t p : heatExchange)
			if (!edited.m_para[p].name.empty())
				result.m_para[p] = edited.m_para[p];
	for (int i = 0; i < Interface::NUM_IF; ++i) {
		const ZEK::Flag & a = shown.m_flag[i];
		const ZEK::Flag & b = edited.m_flag[i];
		if (a.name != b.name || a.state != b.state)
			result.m_flag[i] = b;
	}
	if (edited.m_otherSideType != shown.m_otherSideType)
		result.m_otherSideType = edited.m_otherSideType;
	if (edited.m_indoorASHRAE160OccupancyType != shown.m_indoorASHRAE160OccupancyType)
		result.m_indoorASHRAE160OccupancyType = edited.m_indoorASHRAE160OccupancyType;
	if (edited.m_indoorASHRAE160VentilationType != shown.m_indoorASHRAE160VentilationType)
		result.m_indoorASHRAE160VentilationType = edited.m_indoorASHRAE160VentilationType;
	if (edited.m_bcReferences != shown.m_bcReferences)
		result.m_bcReferences = edited.m_bcReferences;
	if (edited.m_fmuInterfaceType != shown.m_fmuInterfaceType)
		result.m_fmuInterfaceType = edited.m_fmuInterfaceType;
	for (int i = 0; i < Interface::NUM_FIV; ++i) {
		const ZEK::Parameter & a = shown.m_fmuInputs[i];
		const ZEK::Parameter & b = edited.m_fmuInputs[i];
		if (a.name != b.name || a.IO_unit.id() != b.IO_unit.id() || a.value != b.value)
			result.m_fmuInputs[i] = b;
	}
	// a change in something else the form sets: the form's record
	if (xmlText(result) == xmlText(stored))
		return edited;
	return result;
}


int KorInterfaceEditDialog::currentType() const {
	return m_ui->comboBoxType->currentData().toInt();
}


KorInterfaceEditWidgetBase * KorInterfaceEditDialog::pageWidget(int type) const {
	switch (type) {
		case Interface::IT_EngineeringIndoor:	return m_ui->widgetInterfaceIndoor;
		case Interface::IT_EngineeringOutdoor:	return m_ui->widgetInterfaceOutdoor;
		case Interface::IT_Detailed:			return m_ui->widgetInterfaceDetailed;
		case Interface::IT_GroundContact:		return m_ui->widgetInterfaceGround;
		case Interface::IT_External:			return m_ui->widgetInterfaceExternal;
		default:								return nullptr;
	}
}


void KorInterfaceEditDialog::populateUi(const KORVINA::Interface & iface) {
	for (KorInterfaceEditWidgetBase * page : std::initializer_list<KorInterfaceEditWidgetBase *>{
		m_ui->widgetInterfaceDetailed, m_ui->widgetInterfaceExternal, m_ui->widgetInterfaceOutdoor,
		m_ui->widgetInterfaceGround, m_ui->widgetInterfaceIndoor })
	{
		page->populateUi(iface);
	}
	m_ui->lineEditName->setText(QString::fromStdString(iface.m_name));

	bool blocked = m_ui->comboBoxType->blockSignals(true);
	int typeIndex = m_ui->comboBoxType->findData(static_cast<int>(iface.m_type));
	if (iface.m_type >= Interface::NUM_IT || typeIndex < 0)
		typeIndex = m_ui->comboBoxType->findData(static_cast<int>(Interface::IT_EngineeringOutdoor));
	m_ui->comboBoxType->setCurrentIndex(typeIndex);
	m_ui->comboBoxType->blockSignals(blocked);
	on_comboBoxType_currentIndexChanged(typeIndex);

	blocked = m_ui->comboBoxOtherSideType->blockSignals(true);
	m_ui->comboBoxOtherSideType->setCurrentIndex(m_ui->comboBoxOtherSideType->findData(static_cast<int>(iface.m_otherSideType)));
	m_ui->comboBoxOtherSideType->blockSignals(blocked);

	try {
		m_ui->comboBoxOrientation->setFromParameter(iface.m_para[Interface::IP_Orientation], "Deg", 270);
		m_ui->comboBoxInclination->setFromParameter(iface.m_para[Interface::IP_Inclination], "Deg", 90);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		ZEK::postMessage(tr("Invalid parameter unit in Interface definition.").toStdString(), ZEK::MessageType::Error,
			"[KorInterfaceEditDialog::populateUi]", -1);
	}
}


void KorInterfaceEditDialog::on_comboBoxType_currentIndexChanged(int /*index*/) {
	const int t = currentType();
	const auto page = m_typeToPage.find(t);
	m_ui->stackedWidgetInterfaceType->setCurrentIndex(page != m_typeToPage.end() ? page->second
		: m_typeToPage[Interface::IT_Detailed]);
	m_ui->pushButtonConvertToDetailed->setEnabled(t != Interface::IT_Detailed && t != Interface::IT_External);
	m_ui->groupBoxSurfaceProperties->setVisible(t == Interface::IT_EngineeringOutdoor || t == Interface::IT_Detailed);
	m_ui->comboBoxOtherSideType->setEnabled(t == Interface::IT_Detailed);
	int side = Interface::OST_SideOther;
	switch (t) {
		case Interface::IT_EngineeringIndoor:	side = Interface::OST_SideIndoor; break;
		case Interface::IT_EngineeringOutdoor:	side = Interface::OST_SideOutdoor; break;
		case Interface::IT_GroundContact:		side = Interface::OST_SideGround; break;
		default: break;
	}
	// back at the type of the record being edited: its own side again
	if (m_interface != nullptr && t == m_interface->m_type
		&& m_ui->comboBoxOtherSideType->findData(static_cast<int>(m_interface->m_otherSideType)) >= 0)
	{
		side = m_interface->m_otherSideType;
	}
	m_ui->comboBoxOtherSideType->setCurrentIndex(m_ui->comboBoxOtherSideType->findData(side));
	m_ui->labelTypeDescription->setText(KorInterfaceData::basicTypeName(t));
	// the dialog grows to what the new page needs (its choice texts do not wrap) while the screen
	// holds it, and otherwise keeps the size the user sees
	if (layout() != nullptr) {
		QSize needed = layout()->minimumSize();
		if (QScreen * screen = QGuiApplication::primaryScreen())
			needed = needed.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
		const QSize newSize = size().expandedTo(needed);
		if (newSize != size())
			resize(newSize);
	}
}


void KorInterfaceEditDialog::on_comboBoxOtherSideType_currentIndexChanged(int /*index*/) {
}


bool KorInterfaceEditDialog::checkInput() {
	m_ui->buttonBox->button(QDialogButtonBox::Ok)->setFocus();

	const auto taken = [this](const QString & name) {
		const KorProjectHandler * handler = KorProjectHandler::instance();
		return handler != nullptr && handler->isValid()
			&& KorIDName::isTaken(name, handler->project().m_conditions.m_interfaces, m_index);
	};
	if (!KorIDName::accept(this, m_ui->lineEditName, taken))
		return false;
	// generated condition and climate file names carry the interface name
	const QString name = KorIDName::fromTyped(m_ui->lineEditName->text());
	std::string reason;
	if (!KORVINA::isSafeFileName(name.toStdString(), &reason)) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("The ID name '%1' cannot be used as a file name: %2. Please select a different ID name!")
				.arg(name, QString::fromStdString(reason)));
		return false;
	}

	// the fields' own ranges judge what the user typed (also a shown value typed anew); a field
	// left as it showed a stored value is judged as stored, by the solver's check alone
	if (!m_ui->groupBoxSurfaceProperties->isHidden()) {
		for (Panelo::ValueInputComboBox * box : { m_ui->comboBoxOrientation, m_ui->comboBoxInclination })
			if (KorInterfaceEditWidgetBase::judgedByField(box)
				&& !box->checkValue(box->m_minVal, box->m_maxVal, true, true, box->m_toolTip))
				return false;
	}

	const int t = currentType();
	if ((t == Interface::IT_EngineeringIndoor || t == Interface::IT_EngineeringOutdoor
		|| t == Interface::IT_GroundContact) && !pageWidget(t)->checkInput())
		return false;
	// every kind: the solver's own check of the interface OK would store (an external interface
	// needs its area, a coefficient its number)
	if (!checkResultRecord())
		return false;
	// two interfaces must not write one generated climate file ("A:B" and "A?B")
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler != nullptr && handler->isValid()) {
		Interface edited;
		storeInterface(edited);
		const QString clash = KorInterfaceDetailedConversion::generatedClimateFileClash(handler->project(), edited, m_index);
		if (!clash.isEmpty()) {
			Panelo::Dialogs::critical(this, tr("Input error"), clash);
			return false;
		}
	}
	return true;
}


void KorInterfaceEditDialog::storeInterface(KORVINA::Interface & iface) {
	iface.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	const auto pageType = m_pageToType.find(m_ui->stackedWidgetInterfaceType->currentIndex());
	const int type = pageType != m_pageToType.end() ? pageType->second : currentType();
	iface.m_type = static_cast<Interface::type_t>(type);
	// an empty selection stores the type's own side
	const QVariant side = m_ui->comboBoxOtherSideType->currentData();
	iface.m_otherSideType = side.isValid() ? static_cast<Interface::otherSideType_t>(side.toInt()) : Interface::OST_SideOther;

	iface.m_bcReferences.clear();
	for (ZEK::Parameter & p : iface.m_para)
		p.clear();
	for (ZEK::Flag & f : iface.m_flag)
		f = ZEK::Flag();
	iface.m_climateTypeIndoor = Interface::NUM_CTI;
	iface.m_indoorWTAType = Interface::NUM_IWTA;
	iface.m_climateTypeOutdoor = Interface::NUM_CTO;
	iface.m_climateTypeGround = Interface::NUM_CTG;

	// a field left as it shows a stored value beyond its range holds the number of its text (its
	// last valid number may be one of a record shown before)
	std::vector<std::pair<Panelo::ValidatingLineEdit *, double> > lastValid;
	for (Panelo::ValidatingLineEdit * edit : findChildren<Panelo::ValidatingLineEdit *>()) {
		double value = 0;
		if (!KorInterfaceEditWidgetBase::judgedByField(edit) && !edit->isValid() && edit->parseValue(value)) {
			lastValid.emplace_back(edit, edit->m_lastValidValue);
			edit->m_lastValidValue = value;
		}
	}
	if (KorInterfaceEditWidgetBase * page = pageWidget(type))
		page->storeInterface(iface);
	for (const auto & kept : lastValid)
		kept.first->m_lastValidValue = kept.second;

	if (!m_ui->groupBoxSurfaceProperties->isHidden()) {
		iface.m_para[Interface::IP_Orientation].set(KORVINA::KeywordList::Keyword("Interface::para_t", Interface::IP_Orientation),
			KorGuiUtils::toDouble(m_ui->comboBoxOrientation->currentText()), ZEK::Unit("Deg"));
		iface.m_para[Interface::IP_Inclination].set(KORVINA::KeywordList::Keyword("Interface::para_t", Interface::IP_Inclination),
			KorGuiUtils::toDouble(m_ui->comboBoxInclination->currentText()), ZEK::Unit("Deg"));
	}
}


void KorInterfaceEditDialog::accept() {
	if (checkInput())
		QDialog::accept();
}


void KorInterfaceEditDialog::resizeEvent(QResizeEvent * event) {
	QDialog::resizeEvent(event);
}


void KorInterfaceEditDialog::on_pushButtonConvertToDetailed_clicked() {
	if (!checkInput())
		return;
	// the record OK would store: values left as shown are the stored ones, not their texts
	const Interface source = resultRecord();
	Interface detailed;
	KorInterfaceDetailedConversion conversion(this);
	if (!conversion.convert(source, detailed))
		return;
	populateUi(detailed);
	QString text = tr("Detailed interface including required boundary and climate conditions has been created.");
	if (!conversion.keptConditions().isEmpty())
		text += "\n" + tr("These conditions of an earlier conversion were kept as you changed them:\n%1")
			.arg(conversion.keptConditions().join("\n"));
	Panelo::Dialogs::information(this, tr("Conversion complete"), text);
	accept();
}
