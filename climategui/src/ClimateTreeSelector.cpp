/*
 * Shows climate stations in a tree, with check boxes that filter it and buttons to expand,
 * collapse, view and add climates. setSettings() starts the work: it fills the model and then
 * requests a station catalogue, whose reply arrives later in requestFinished() or requestError()
 * and decides whether climates can be added. A selection made by the user or by the select methods
 * runs through the view's selection model and leaves as climateSelected(). When a station is
 * added, the open branches are recorded before the model changes and reopened afterwards.
 */
#include "WTXGUI/ClimateTreeSelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeView>

#include <Panelo/Dialogs.h>

#include "WTXGUI/AddClimateDataDialog.h"
#include "WTXGUI/ClimateItemDelegate.h"
#include "WTXGUI/ClimateTableViewDialog.h"
#include "WTXGUI/ClimateTreeModelDatabase.h"
#include "WTXGUI/RemoteClimateAccess.h"

namespace WTXGUI {

// The object names are part of the wiring: connectSlotsByName() at the end finds a button by its
// name, so "toolButtonExpandAll" leads to on_toolButtonExpandAll_clicked(). Renaming one side
// alone breaks the connection without a compile error.
ClimateTreeSelector::ClimateTreeSelector(QWidget * parent) :
	QWidget(parent),
	m_model(new ClimateTreeModelDatabase(this)),
	m_access(new RemoteClimateAccess(this))
{
	setObjectName("ClimateTreeSelector");
	resize(600, 309);
	setWindowTitle(tr("Form"));
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout");
	grid->setContentsMargins(0, 0, 0, 0);
	auto toolButton = [this](const char * name, const char * icon) {
		QToolButton * b = new QToolButton(this);
		b->setObjectName(name);
		b->setText("...");
		b->setIcon(QIcon(icon));
		return b;
	};
	m_ui.toolButtonExpandAll = toolButton("toolButtonExpandAll", ":/gfx/ausklappen_32x32.png");
	m_ui.toolButtonExpandAll->setToolTip(tr("Expand all tree items."));
	m_ui.toolButtonCollapsAll = toolButton("toolButtonCollapsAll", ":/gfx/alle_einklappen_32x32.png");
	m_ui.toolButtonCollapsAll->setToolTip(tr("Collapse all items."));
	m_ui.checkBoxShortwaveRadiation = new QCheckBox(tr("Solar radiation"), this);
	m_ui.checkBoxShortwaveRadiation->setObjectName("checkBoxShortwaveRadiation");
	m_ui.checkBoxShortwaveRadiation->setChecked(true);
	m_ui.checkBoxLongwaveRadiation = new QCheckBox(tr("Longwave"), this);
	m_ui.checkBoxLongwaveRadiation->setObjectName("checkBoxLongwaveRadiation");
	m_ui.checkBoxRain = new QCheckBox(tr("Driving rain"), this);
	m_ui.checkBoxRain->setObjectName("checkBoxRain");
	m_ui.toolButtonTableView = toolButton("toolButtonTableView", ":/gfx/TableView_24x24.png");
	m_ui.toolButtonAddClimateFile = toolButton("toolButtonAddClimateFile", ":/gfx/plus.png");
	grid->addWidget(m_ui.toolButtonExpandAll, 0, 1);
	grid->addWidget(m_ui.toolButtonCollapsAll, 0, 2);
	grid->addWidget(m_ui.checkBoxShortwaveRadiation, 0, 3);
	grid->addWidget(m_ui.checkBoxLongwaveRadiation, 0, 4);
	grid->addWidget(m_ui.checkBoxRain, 0, 5);
	// The expanding spacer takes the spare width and so keeps the last two buttons at the right
	// edge.
	grid->addItem(new QSpacerItem(341, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
	grid->addWidget(m_ui.toolButtonTableView, 0, 7);
	grid->addWidget(m_ui.toolButtonAddClimateFile, 0, 8);
	m_ui.treeView = new QTreeView(this);
	m_ui.treeView->setObjectName("treeView");
	m_ui.treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
	m_ui.treeView->setDropIndicatorShown(false);
	m_ui.treeView->setAllColumnsShowFocus(true);
	m_ui.treeView->header()->setVisible(false);
	m_ui.treeView->header()->setStretchLastSection(true);
	grid->addWidget(m_ui.treeView, 1, 0, 1, 10);

	// The model must be set before the connect below, since setModel() creates the selection model
	// that sends the signal.
	m_ui.treeView->setModel(m_model);
	// With uniform heights the view measures one row and uses the result for the whole tree, so
	// the delegate has to give all rows the same height.
	m_ui.treeView->setUniformRowHeights(true);
	m_ui.treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
	connect(m_ui.treeView->selectionModel(), &QItemSelectionModel::selectionChanged,
		this, &ClimateTreeSelector::onClimateSelectionChanged);
	// Stays disabled until setSettings() or the catalogue reply decides otherwise.
	m_ui.toolButtonAddClimateFile->setEnabled(false);
	// clicked() is sent for user actions only; code that calls setChecked() has to call
	// updateFilterFlags() itself.
	for (QCheckBox * box : { m_ui.checkBoxShortwaveRadiation, m_ui.checkBoxLongwaveRadiation, m_ui.checkBoxRain })
		connect(box, &QCheckBox::clicked, this, &ClimateTreeSelector::updateFilterFlags);
	QMetaObject::connectSlotsByName(this);
}

ClimateTreeSelector::~ClimateTreeSelector() {
	// A view does not own its delegate, and child widgets would otherwise be deleted only after
	// this body, when the delegate is already gone. Deleting the view here also takes it out of
	// the parent's child list, so it is not deleted twice.
	delete m_ui.treeView; // the view goes before its delegate
	delete m_delegate;
}

// Can be called again with changed settings. The catalogue is fetched asynchronously, so the local
// stations are visible at once and the add button follows when the reply is in.
void ClimateTreeSelector::setSettings(ClimateGuiSettings settings) {
	m_settings = settings;
	ClimateItemDelegate * old = m_delegate;
	m_delegate = new ClimateItemDelegate(m_settings);
	m_ui.treeView->setItemDelegateForColumn(0, m_delegate);
	// The old delegate may go only now that the view points to the new one.
	delete old;
	m_model->readDatabases(m_settings);
	m_ui.treeView->expandAll();

	QString err;
	QNetworkReply * reply = m_access->get(m_settings, "complete_climate.json", err);
	// A null reply has two meanings, told apart by err: empty if no server address is configured,
	// filled if the address was refused.
	if (reply == nullptr) {
		m_catalogue.clear();
		// without a catalogue address the dialog still adds climate files; a refused address is an error
		m_ui.toolButtonAddClimateFile->setEnabled(err.isEmpty());
		if (!err.isEmpty())
			Panelo::Dialogs::critical(this, tr("Remote access error"), err);
		return;
	}
	connect(reply, &QNetworkReply::finished, this, &ClimateTreeSelector::requestFinished);
	connect(reply, &QNetworkReply::errorOccurred, this, &ClimateTreeSelector::requestError);
}

void ClimateTreeSelector::updateData() {
	m_model->readDatabases(m_settings);
}

void ClimateTreeSelector::updateFilterFlags() {
	m_model->setFilterFlags(m_ui.checkBoxShortwaveRadiation->isChecked(), m_ui.checkBoxLongwaveRadiation->isChecked(),
		m_ui.checkBoxRain->isChecked());
}

// Returns a copy, so the caller's station outlives later changes of the model. With no selection,
// or a row for which the model has no station, the result is an empty station that carries only
// the language.
StationInformation ClimateTreeSelector::selectedClimate() const {
	const QModelIndexList sel = m_ui.treeView->selectionModel()->selectedIndexes();
	if (!sel.isEmpty())
		if (const StationInformation * s = m_model->stationInformation(sel.front()))
			return *s;
	return StationInformation(m_settings.m_langId);
}

// Selects the whole row and replaces the former selection. If that changes the selection,
// onClimateSelectionChanged() runs as it does after a mouse click. An invalid index leaves the
// selection untouched.
bool ClimateTreeSelector::selectIndex(const QModelIndex & index) {
	if (!index.isValid())
		return false;
	m_ui.treeView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
	return true;
}

bool ClimateTreeSelector::selectClimateByName(const QString & name) {
	return selectIndex(m_model->indexOfName(name));
}

bool ClimateTreeSelector::selectClimateFile(const ZEK::Path & file) {
	return selectIndex(m_model->indexOfFile(QString::fromStdString(file.str())));
}

bool ClimateTreeSelector::containsClimateFile(const ZEK::Path & file) const {
	return m_model->indexOfFile(QString::fromStdString(file.str())).isValid();
}

void ClimateTreeSelector::on_toolButtonExpandAll_clicked() {
	m_ui.treeView->expandAll();
}

void ClimateTreeSelector::on_toolButtonCollapsAll_clicked() {
	m_ui.treeView->collapseAll();
}

// Looks at the newly selected rows only. Deselecting, or choosing a row without a station, sends
// an empty station, so receivers can clear their display.
void ClimateTreeSelector::onClimateSelectionChanged(const QItemSelection & selected, const QItemSelection &) {
	const QModelIndexList idx = selected.indexes();
	if (!idx.isEmpty())
		if (const StationInformation * s = m_model->stationInformation(idx.front())) {
			emit climateSelected(*s);
			return;
		}
	emit climateSelected(StationInformation(m_settings.m_langId));
}

void ClimateTreeSelector::on_toolButtonTableView_clicked() {
	const StationInformation s = selectedClimate();
	if (!s.hasUsableData())
		return;
	WTX::ClimateDataLoader copy = s.m_climateData;
	ClimateTableViewDialog dlg;
	dlg.showClimateData(copy);
}

void ClimateTreeSelector::on_toolButtonAddClimateFile_clicked() {
	// Trimmed in the same way as in RemoteClimateAccess::get(), so both agree on what counts as no
	// address.
	const bool withoutCatalogueAddress = m_settings.m_remoteServerUrl.trimmed().isEmpty();
	if (m_catalogue.isEmpty() && !withoutCatalogueAddress)
		return;
	AddClimateDataDialog dlg(m_settings);
	connect(&dlg, &AddClimateDataDialog::addStation, this, &ClimateTreeSelector::onAddStationToUserDatabase);
	if (withoutCatalogueAddress)
		dlg.setRemoteTabEnabled(false);
	else
		dlg.setCatalogue(m_catalogue, this);
	Panelo::Dialogs::exec(dlg);
}

// Collects the name paths of expanded rows from the top down. With A open and B open inside it the
// record is {A}, {A, B}; if A is closed, nothing below it is visited.
void ClimateTreeSelector::recordExpansion(const QModelIndex & parent, QList<QStringList> & record, const QStringList & path) const {
	for (int r = 0; r < m_model->rowCount(parent); ++r) {
		const QModelIndex i = m_model->index(r, 0, parent);
		if (!m_ui.treeView->isExpanded(i))
			continue;
		const QStringList p = QStringList(path) << i.data().toString();
		record << p;
		recordExpansion(i, record, p);
	}
}

// The counterpart of recordExpansion(). Every recorded path has its parents in the record too, so
// a branch can be skipped as soon as its own path is missing. Siblings of equal name share a path
// and are opened together.
void ClimateTreeSelector::restoreExpansion(const QModelIndex & parent, const QList<QStringList> & record, const QStringList & path) {
	for (int r = 0; r < m_model->rowCount(parent); ++r) {
		const QModelIndex i = m_model->index(r, 0, parent);
		const QStringList p = QStringList(path) << i.data().toString();
		if (!record.contains(p))
			continue;
		m_ui.treeView->expand(i);
		restoreExpansion(i, record, p);
	}
}

void ClimateTreeSelector::onAddStationToUserDatabase(WTXGUI::StationInformation station) {
	// groups are matched by their path of names from the root
	QList<QStringList> record;
	// Taken before addStation(), as the view may no longer know the open branches once the model
	// has changed.
	recordExpansion(QModelIndex(), record, QStringList());
	m_model->addStation(station);
	m_ui.treeView->setUpdatesEnabled(false);
	restoreExpansion(QModelIndex(), record, QStringList());
	// the new station's branch is opened, so the user sees where it was filed
	const QModelIndex added = m_model->indexOfFile(station.m_fileInfo.absoluteFilePath());
	// If the file is not found, added is invalid, its parent is too, and the loop does not run.
	for (QModelIndex p = added.parent(); p.isValid(); p = p.parent())
		m_ui.treeView->expand(p);
	m_ui.treeView->setUpdatesEnabled(true);
}

void ClimateTreeSelector::requestFinished() {
	QNetworkReply * reply = qobject_cast<QNetworkReply *>(sender());
	if (reply != nullptr && reply->error() == QNetworkReply::NoError) {
		// Reading one byte more than allowed reveals an oversized body without loading all of it:
		// a body of exactly MAX_REPLY_SIZE bytes is kept, one byte more discards the catalogue.
		const QByteArray body = reply->read(RemoteClimateAccess::MAX_REPLY_SIZE + 1);
		if (body.size() <= RemoteClimateAccess::MAX_REPLY_SIZE) {
			m_catalogue = QString::fromUtf8(body);
			m_ui.toolButtonAddClimateFile->setEnabled(!m_catalogue.isEmpty());
		}
		else {
			m_catalogue.clear();
			m_ui.toolButtonAddClimateFile->setEnabled(false);
		}
	}
	else {
		// a failed catalogue request keeps no text (its error was reported already)
		m_catalogue.clear();
		m_ui.toolButtonAddClimateFile->setEnabled(false);
	}
	if (reply != nullptr)
		reply->deleteLater();
}

// Qt sends finished() after an error as well, so the reply is not released here but in
// requestFinished().
void ClimateTreeSelector::requestError(QNetworkReply::NetworkError) {
	m_catalogue.clear();
	m_ui.toolButtonAddClimateFile->setEnabled(false);
	QNetworkReply * reply = qobject_cast<QNetworkReply *>(sender());
	Panelo::Dialogs::critical(this, tr("Remote access error"), RemoteClimateAccess::errorText(reply));
}

} // namespace WTXGUI
