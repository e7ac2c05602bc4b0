#include "KorFMIExportDialog.h"
#include "ui_KorFMIExportDialog.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QColor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>

#include <ZEK/Exception.h>
#include <ZEK/QuantityManager.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <Panelo/Dialogs.h>

#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorSettings.h"

namespace {

/*! The name of the fixed string parameter of every FMU; no generated variable may take it. */
const char * const RESULTS_ROOT_DIR = "ResultsRootDir";

/*! The first boundary condition of that name, or nullptr. */
const KORVINA::BoundaryCond * boundaryCondNamed(const std::vector<KORVINA::BoundaryCond> & bcs, const std::string & name) {
	for (const KORVINA::BoundaryCond & bc : bcs)
		if (bc.m_name == name)
			return &bc;
	return nullptr;
}

/*! The pipe-collector condition that drives the interface in the engine (the first referenced
	heat-conduction condition of that kind), or nullptr when the interface is no pipe. */
const KORVINA::BoundaryCond * pipeConditionOf(const KORVINA::Interface & iface,
	const std::vector<KORVINA::BoundaryCond> & bcs)
{
	for (const std::string & ref : iface.m_bcReferences) {
		const KORVINA::BoundaryCond * bc = boundaryCondNamed(bcs, ref);
		if (bc != nullptr && bc->m_type == KORVINA::BoundaryCond::BT_HeatConduction
				&& bc->m_kind == KORVINA::BoundaryCond::BK_PipeCollectorModel)
			return bc;
	}
	return nullptr;
}

bool contains(const std::vector<std::string> & list, const std::string & name) {
	return std::find(list.begin(), list.end(), name) != list.end();
}

/*! The positions of the interfaces in the order in which the engine keeps them after its
	set-up: pipe sections connected through upstream references are brought into flow order
	(chained names first, all others after them in project order). A connection the engine
	refuses (loop, double connection, unknown start) leaves the project order. */
std::vector<std::size_t> interfacesInEngineOrder(const std::vector<KORVINA::Interface> & interfaces,
	const std::vector<KORVINA::BoundaryCond> & bcs)
{
	std::vector<std::size_t> projectOrder;
	for (std::size_t i = 0; i < interfaces.size(); ++i)
		projectOrder.push_back(i);

	std::vector<std::string> pipes;
	std::vector<std::string> downstream;
	std::vector<std::string> upstream;
	std::map<std::string, std::string> successor;
	for (const KORVINA::Interface & iface : interfaces) {
		const KORVINA::BoundaryCond * bc = pipeConditionOf(iface, bcs);
		if (bc == nullptr)
			continue;
		pipes.push_back(iface.m_name);
		if (bc->m_otherInterfaceReference.empty())
			continue;
		if (bc->m_otherInterfaceReference == iface.m_name)
			return projectOrder;
		downstream.push_back(iface.m_name);
		upstream.push_back(bc->m_otherInterfaceReference);
		successor[bc->m_otherInterfaceReference] = iface.m_name;
	}
	if (downstream.size() < 2)
		return projectOrder;
	for (std::size_t i = 0; i < upstream.size(); ++i)
		if (std::find(upstream.begin(), upstream.begin() + static_cast<std::ptrdiff_t>(i), upstream[i])
				!= upstream.begin() + static_cast<std::ptrdiff_t>(i))
			return projectOrder;

	std::vector<std::string> starts;
	for (const std::string & name : upstream)
		if (!contains(downstream, name))
			starts.push_back(name);
	if (starts.empty())
		return projectOrder;
	for (const std::string & start : starts)
		if (!contains(pipes, start))
			return projectOrder;

	std::vector<std::vector<std::string> > chains;
	for (const std::string & start : starts) {
		std::vector<std::string> chain(1, start);
		for (auto next = successor.find(start); next != successor.end(); next = successor.find(next->second)) {
			if (contains(chain, next->second))
				return projectOrder;
			chain.push_back(next->second);
		}
		chains.push_back(chain);
	}

	// already in flow order: the engine keeps the project order
	bool inFlowOrder = true;
	for (const std::vector<std::string> & chain : chains) {
		std::vector<std::string>::const_iterator from = pipes.cbegin();
		for (const std::string & name : chain) {
			from = std::find(from, pipes.cend(), name);
			if (from == pipes.cend()) {
				inFlowOrder = false;
				break;
			}
		}
	}
	if (inFlowOrder)
		return projectOrder;

	std::vector<bool> placed(interfaces.size(), false);
	std::vector<std::size_t> sorted;
	for (const std::vector<std::string> & chain : chains) {
		for (const std::string & name : chain) {
			for (std::size_t i = 0; i < interfaces.size(); ++i) {
				if (!placed[i] && interfaces[i].m_name == name) {
					sorted.push_back(i);
					placed[i] = true;
					break;
				}
			}
		}
	}
	for (std::size_t i = 0; i < interfaces.size(); ++i)
		if (!placed[i])
			sorted.push_back(i);
	return sorted;
}

/*! A read-only cell (enabled only). */
QTableWidgetItem * cell(const QString & text) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	item->setFlags(Qt::ItemIsEnabled);
	return item;
}

/*! Clears the table and gives it the three column titles. */
void resetTable(QTableWidget * table, const QString & second) {
	table->clear();
	table->setRowCount(0);
	table->setColumnCount(3);
	table->setHorizontalHeaderLabels(QStringList() << KorFMIExportDialog::tr("Variable name") << second
		<< KorFMIExportDialog::tr("Unit"));
	table->verticalHeader()->setVisible(false);
}

} // namespace


KorFMIExportDialog::KorFMIExportDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorFMIExportDialog)
{
	m_ui->setupUi(this);
	m_generateButton = m_ui->buttonBox->addButton(tr("Generate FMU"), QDialogButtonBox::ActionRole);
	const KorSettings * settings = KorSettings::instance();
	m_ui->lineEditFilePath->setup(QString(), true, false, tr("FMU Files (*.fmu);;All files (*)"),
		settings != nullptr && settings->m_dontUseNativeDialogs);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetInputVars, true);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetOutputVars, true);
}


KorFMIExportDialog::~KorFMIExportDialog() {
	delete m_ui;
}


int KorFMIExportDialog::edit(const ZEK::Path & projectFile, const KORVINA::Project & project) {
	const QString baseName = QString::fromStdString(projectFile.filename().withoutExtension().str());
	m_ui->lineEditModelName->setText(KorGuiUtils::toVariableName(baseName, false));
	// only the file name is adjusted: the proposal lies beside the project file
	m_ui->lineEditFilePath->setFilename(QString::fromStdString(projectFile.parentPath().str()) + "/"
		+ KorGuiUtils::toVariableName(baseName + ".fmu", false));

	m_variables.clear();
	resetTable(m_ui->tableWidgetInputVars, tr("Condition type"));
	resetTable(m_ui->tableWidgetOutputVars, tr("Output quantity"));
	addInputVariables(project);
	// the library knows the built-in quantities (the FMU carries no list of its own)
	ZEK::QuantityManager solverQuantities;
	solverQuantities.read(ZEK::QuantityManager::builtInQuantityList());
	addOutputVariables(project, solverQuantities);
	addBoundaryConditionOutputs(project);

	for (QTableWidget * table : { m_ui->tableWidgetInputVars, m_ui->tableWidgetOutputVars }) {
		table->resizeColumnsToContents();
		table->horizontalHeader()->setStretchLastSection(true);
	}
	return Panelo::Dialogs::exec(*this);
}


void KorFMIExportDialog::addInputVariables(const KORVINA::Project & project) {
	for (const KORVINA::ClimateCond & cc : project.m_conditions.m_climateConditions) {
		if (cc.m_kind != KORVINA::ClimateCond::CK_External)
			continue;
		FMIVariable var;
		var.m_isInput = true;
		var.m_varName = KorGuiUtils::toVariableName("ClimateCond." + QString::fromStdString(cc.m_name), true);
		var.m_unit = QString::fromStdString(KORVINA::KeywordList::Unit("ClimateCond::condition_t", cc.m_type));
		// the library takes and gives the value in the unit of the constant value, and starts
		// from that value
		const ZEK::Parameter & constant = cc.m_para[KORVINA::ClimateCond::CP_ConstantValue];
		if (!constant.name.empty()) {
			const ZEK::Unit unit = constant.IO_unit;
			if (!unit.name().empty())
				var.m_unit = QString::fromStdString(unit.name());
			double start = constant.value;
			ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), start);
			// the shortest text that reads back as the value
			char buffer[32];
			const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), start);
			var.m_start = QString::fromLatin1(buffer, static_cast<int>(written.ptr - buffer));
		}
		var.m_keyword = QString::fromStdString(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", cc.m_type));
		const QString description = QString("%1 [%2]")
			.arg(KeywordListQt::description("ClimateCond::condition_t", cc.m_type), var.m_keyword);
		appendVariable(m_ui->tableWidgetInputVars, var, description);
	}
}


QString KorFMIExportDialog::outputUnit(const KORVINA::OutputFile & output, const ZEK::QuantityManager & solverQuantities) {
	if (!output.m_unit.empty())
		return QString::fromStdString(output.m_unit);
	const std::set<ZEK::Quantity> found = solverQuantities.quantitiesWithName(output.m_quantity);
	if (found.empty())
		return QString();
	try {
		const ZEK::Unit unit = ZEK::UnitList::instance().integralQuantity(found.begin()->m_defaultUnit,
			output.m_spaceType == KORVINA::OutputFile::OST_INTEGRAL, output.m_timeType == KORVINA::OutputFile::OTT_INTEGRAL);
		return QString::fromStdString(unit.name());
	}
	catch (ZEK::Exception &) {
		// a quantity without an integral (a temperature integrated in time): the solver refuses
		// such an output, and there is no unit to name
		return QString();
	}
}


void KorFMIExportDialog::addOutputVariables(const KORVINA::Project & project, const ZEK::QuantityManager & solverQuantities) {
	const KorSettings * settings = KorSettings::instance();
	for (const KORVINA::OutputFile & output : project.m_outputs.m_outputFiles) {
		if (!output.yieldsScalarValue(project.m_assignments.m_assignments))
			continue;
		FMIVariable var;
		var.m_isInput = false;
		var.m_varName = KorGuiUtils::toVariableName(QString::fromStdString(output.m_name), true);
		// the unit the library gives the values in, whether or not the editor's list knows the quantity
		var.m_unit = outputUnit(output, solverQuantities);
		var.m_keyword = QString::fromStdString(output.m_quantity);
		// the co-simulation library numbers every scalar output, so one whose quantity the
		// editor does not know stays in the list (with its keyword only)
		QString description = QString("%1 [%2]").arg(tr("Unknown quantity"), var.m_keyword);
		if (settings != nullptr) {
			const std::set<ZEK::Quantity> found = settings->m_quantityManager.quantitiesWithName(output.m_quantity);
			if (!found.empty()) {
				const unsigned int index = settings->m_quantityManager.index(*found.begin());
				description = QString("%1 [%2]").arg(KeywordListQt::quantityDescription(
					settings->m_quantityManager.quantities(), static_cast<int>(index)), var.m_keyword);
			}
		}
		appendVariable(m_ui->tableWidgetOutputVars, var, description);
	}
}


void KorFMIExportDialog::addBoundaryConditionOutputs(const KORVINA::Project & project) {
	const std::vector<KORVINA::Interface> & interfaces = project.m_conditions.m_interfaces;
	const std::vector<KORVINA::BoundaryCond> & bcs = project.m_conditions.m_boundaryConditions;
	// the first construction of a boundary condition fills the table of outputs
	const KORVINA::BoundaryCond tableFiller;
	(void)tableFiller;
	for (std::size_t i : interfacesInEngineOrder(interfaces, bcs)) {
		const KORVINA::Interface & iface = interfaces[i];
		// only pipe sections carry the data the library reads these outputs from
		if (pipeConditionOf(iface, bcs) == nullptr)
			continue;
		for (const std::string & ref : iface.m_bcReferences) {
			const KORVINA::BoundaryCond * bc = boundaryCondNamed(bcs, ref);
			if (bc == nullptr)
				continue;
			const auto entry = KORVINA::BoundaryCond::availableOutputs.find(bc->m_type);
			if (entry == KORVINA::BoundaryCond::availableOutputs.end())
				continue;
			for (const std::pair<int, int> & kindAndOutput : entry->second) {
				if (kindAndOutput.first != bc->m_kind)
					continue;
				const ZEK::Flag & flag = bc->m_outputs[kindAndOutput.second];
				if (flag.name.empty() || !flag.state)
					continue;
				FMIVariable var;
				var.m_isInput = false;
				var.m_keyword = QString::fromStdString(
					KORVINA::KeywordList::Keyword("BoundaryCond::output_t", kindAndOutput.second));
				var.m_unit = QString::fromStdString(
					KORVINA::KeywordList::Unit("BoundaryCond::output_t", kindAndOutput.second));
				var.m_varName = KorGuiUtils::toVariableName(
					QString("%1-%2").arg(QString::fromStdString(iface.m_name), var.m_keyword), true);
				const QString description = QString("%1 [%2]")
					.arg(KeywordListQt::description("BoundaryCond::output_t", kindAndOutput.second), var.m_keyword);
				const int row = appendVariable(m_ui->tableWidgetOutputVars, var, description);
				const QColor background(row % 2 == 0 ? "#FFE179" : "#EFD169");
				for (int column = 0; column < 3; ++column)
					m_ui->tableWidgetOutputVars->item(row, column)->setBackground(background);
			}
		}
	}
}


int KorFMIExportDialog::appendVariable(QTableWidget * table, FMIVariable var, const QString & description) {
	// names identify variables in an FMI host: a repeated name gets "_2", "_3", ...
	auto taken = [this](const QString & name) {
		if (name == RESULTS_ROOT_DIR)
			return true;
		for (const FMIVariable & v : m_variables)
			if (v.m_varName == name)
				return true;
		return false;
	};
	if (taken(var.m_varName)) {
		int suffix = 2;
		while (taken(QString("%1_%2").arg(var.m_varName).arg(suffix)))
			++suffix;
		var.m_varName = QString("%1_%2").arg(var.m_varName).arg(suffix);
	}
	m_variables.push_back(var);
	const int row = table->rowCount();
	table->setRowCount(row + 1);
	table->setItem(row, 0, cell(var.m_varName));
	table->setItem(row, 1, cell(description));
	table->setItem(row, 2, cell(var.m_unit));
	return row;
}


void KorFMIExportDialog::focusFilePath() {
	QLineEdit * edit = m_ui->lineEditFilePath->findChild<QLineEdit *>();
	if (edit == nullptr)
		return;
	edit->setFocus();
	edit->selectAll();
}


void KorFMIExportDialog::on_buttonBox_clicked(QAbstractButton * button) {
	if (button != m_generateButton)
		return;

	const QString name = m_ui->lineEditModelName->text().trimmed();
	if (name.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Missing input"), tr("A model name is needed."));
		m_ui->lineEditModelName->selectAll();
		m_ui->lineEditModelName->setFocus();
		return;
	}
	// the model name is the FMU's model identifier: C function prefix and library file name
	const QString modelName = KorGuiUtils::toVariableName(name, false);
	static const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_]*$");
	if (!identifier.match(modelName).hasMatch()) {
		Panelo::Dialogs::critical(this, tr("Missing input"),
			tr("The model name '%1' may only hold letters, digits and '_' and must not start with a digit.").arg(name));
		m_ui->lineEditModelName->selectAll();
		m_ui->lineEditModelName->setFocus();
		return;
	}

	const QString path = m_ui->lineEditFilePath->filename();
	if (path.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Missing input"), tr("Please select an FMU file path."));
		focusFilePath();
		return;
	}
	// the file that will be written is asked about, not the text as typed
	const QFileInfo info(path);
	const QString fmuFilePath = info.absolutePath() + "/" + KorGuiUtils::toVariableName(info.fileName(), false);
	if (QFileInfo::exists(fmuFilePath)) {
		if (!Panelo::Dialogs::question(this, tr("Overwrite FMU?"),
				tr("The FMU '%1' exists already. Overwrite?").arg(fmuFilePath)))
		{
			focusFilePath();
			return;
		}
	}

	m_modelName = modelName;
	m_fmuFilePath = fmuFilePath;
	accept();
}
