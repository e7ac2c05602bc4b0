/*
 * Shows the files below a directory as a tree and reports the paths of the selected ones. update()
 * does the main work: it scans the directory recursively through the filters, turns each hit into
 * an entry with its subdirectories relative to the root, appends the files added by hand and
 * builds the tree items from these entries. Selecting items leads to onSelectionChanged(), which
 * reads the paths back from the items and emits them.
 */
#include "Panelo/FileTreeSelector.h"

#include <QDir>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Panelo {

namespace {

QStringList splitNative(const QString & path) {
	// Skipping empty parts drops the one before a leading separator and any after a trailing one,
	// so "/data/mat/" and "/data/mat" both give "data", "mat".
	return QDir::toNativeSeparators(path).split(QDir::separator(), Qt::SkipEmptyParts);
}

} // namespace

FileTreeSelector::FileTreeSelector(QWidget * parent) :
	QWidget(parent)
{
	QVBoxLayout * lay = new QVBoxLayout(this);
	m_treeWidget = new QTreeWidget(this);
	m_treeWidget->setHeaderHidden(true);
	m_treeWidget->setSelectionMode(QAbstractItemView::SingleSelection);
	lay->addWidget(m_treeWidget);
	m_extensionFilters << "*.*";
	connect(m_treeWidget, &QTreeWidget::itemSelectionChanged, this, &FileTreeSelector::onSelectionChanged);
}

void FileTreeSelector::setDirectory(const QString & directory, bool update) {
	m_directory = directory;
	// Kept in parts for the comparison in update(), whose file paths are absolute; the directory
	// therefore has to be given as an absolute path too.
	m_directoryParts = splitNative(directory);
	if (update)
		this->update();
}

void FileTreeSelector::setOption(option_t option, bool on) {
	if (on)
		m_options.insert(option);
	else
		m_options.remove(option);
	if (option == MULTI_SELECTION)
		m_treeWidget->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void FileTreeSelector::addAdditionalFile(const QString & fileName, const QStringList & subDirectories) {
	FileEntry e;
	const int dot = fileName.lastIndexOf('.');
	e.m_baseName = dot == -1 ? fileName : fileName.left(dot);
	e.m_fileName = fileName;
	e.m_subDirectories = subDirectories;
	// Marks an entry without a real file behind it: it is shown in red and carries no path.
	e.m_additional = true;
	m_additionalFiles.append(e);
	update();
}

void FileTreeSelector::clearAdditionalFiles() {
	m_additionalFiles.clear();
	update();
}

// Only stores the filters; the tree changes with the next update().
void FileTreeSelector::setFilters(const QStringList & extensionFilters, const QStringList & fileNameFilters) {
	m_extensionFilters = extensionFilters;
	m_fileNameFilters = fileNameFilters;
}

// One match in either list is enough. Extensions are compared without a dot and with case, so
// "txt" accepts "a.txt" but neither "*.txt" nor "TXT" does.
bool FileTreeSelector::accepted(const QFileInfo & info) const {
	for (const QString & f : m_extensionFilters)
		if (f == "*" || f == "*.*" || f == info.suffix())
			return true;
	for (const QString & f : m_fileNameFilters)
		if (f == "*.*" || f == info.fileName())
			return true;
	return false;
}

// Appends to files depth first, in order of names, so the files of a subdirectory come where its
// name sorts.
void FileTreeSelector::scan(const QString & directory, QStringList & files) const {
	QDir dir(directory);
	const QStringList names = dir.entryList(QStringList(), QDir::Dirs | QDir::Files | QDir::Drives
		| QDir::NoDotAndDotDot, QDir::Name);
	for (const QString & name : names) {
		const QFileInfo info(dir.absoluteFilePath(name));
		if (info.isDir()) {
			// a linked directory is not followed: it might lead back up the tree
			if (!info.isSymLink())
				scan(info.absoluteFilePath(), files);
		}
		else if (accepted(info)) {
			files << info.absoluteFilePath();
		}
	}
}

void FileTreeSelector::update() {
	m_treeWidget->clear();
	m_fileEntries.clear();
	// Without an existing directory the tree stays empty, and the additional files are not shown
	// either.
	if (m_directory.isEmpty() || !QDir(m_directory).exists())
		return;
	{
		QStringList files;
		scan(m_directory, files);
		for (const QString & path : files) {
			const QFileInfo info(path);
			const QStringList parts = splitNative(info.dir().absolutePath());
			if (parts.size() < m_directoryParts.size())
				continue;
			bool inside = true;
			for (int i = 0; i < m_directoryParts.size() && inside; ++i)
				inside = (parts[i] == m_directoryParts[i]);
			if (!inside)
				continue;
			FileEntry e;
			e.m_baseName = info.baseName();
			e.m_fileName = info.fileName();
			// What follows the root becomes the branch: for the root /data/mat, the file
			// /data/mat/a/b/x.txt has the parts data, mat, a, b and keeps a, b.
			e.m_subDirectories = parts.mid(m_directoryParts.size());
			e.m_fileInfo = info;
			m_fileEntries.append(e);
		}
	}
	// Joining the additional files here lets them share the branches made for scanned files;
	// m_additionalFiles itself survives the next update().
	m_fileEntries.append(m_additionalFiles);

	for (const FileEntry & e : m_fileEntries) {
		// The item reached so far on the way down; null stands for the top level, which needs
		// other calls for searching and adding than a child does.
		QTreeWidgetItem * current = nullptr;
		for (const QString & name : e.m_subDirectories) {
			QTreeWidgetItem * found = nullptr;
			if (current == nullptr) {
				// Without the recursive flag findItems() looks at top-level items only, so a
				// deeper directory of the same name is not mistaken for this one.
				const QList<QTreeWidgetItem *> items = m_treeWidget->findItems(name, Qt::MatchExactly, 0);
				if (!items.isEmpty())
					found = items.first();
			}
			else {
				for (int i = 0; i < current->childCount() && found == nullptr; ++i)
					if (current->child(i)->text(0) == name)
						found = current->child(i);
			}
			if (found == nullptr) {
				found = new QTreeWidgetItem(QStringList() << name);
				if (m_options.contains(SELECTABLE_DIRECTORIES))
					found->setFlags(found->flags() | Qt::ItemIsSelectable);
				else
					found->setFlags(found->flags() & ~Qt::ItemIsSelectable);
				if (current == nullptr)
					m_treeWidget->addTopLevelItem(found);
				else
					current->addChild(found);
			}
			current = found;
		}
		QTreeWidgetItem * leaf = new QTreeWidgetItem(QStringList()
			<< (m_options.contains(SHOW_EXTENSIONS) ? e.m_fileName : e.m_baseName));
		leaf->setData(0, Qt::UserRole, e.m_additional ? QString() : e.m_fileInfo.absoluteFilePath());
		leaf->setFlags(leaf->flags() | Qt::ItemIsSelectable);
		if (e.m_additional)
			leaf->setForeground(0, QBrush(Qt::red));
		if (current == nullptr)
			m_treeWidget->addTopLevelItem(leaf);
		else
			current->addChild(leaf);
	}
	m_treeWidget->expandAll();
}

void FileTreeSelector::onSelectionChanged() {
	m_selectedFiles.clear();
	for (QTreeWidgetItem * item : m_treeWidget->selectedItems()) {
		// Directory items hold no path and additional files an empty one, so both drop out even
		// when they are selected.
		const QString path = item->data(0, Qt::UserRole).toString();
		if (!path.isEmpty())
			m_selectedFiles << path;
	}
	emit selectionChanged(m_selectedFiles);
}

} // namespace Panelo
