#ifndef Panelo_FileTreeSelectorH
#define Panelo_FileTreeSelectorH

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QTreeWidget;

namespace Panelo {

/*! Shows the files below a root directory as a tree (sub-directories inside, files as leaves)
	and reports the selected files. Entries that do not exist yet (additional files) are shown
	in red below the given directory names. */
class FileTreeSelector : public QWidget {
	Q_OBJECT
public:
	/*! One file of the tree. */
	struct FileEntry {
		QString		m_baseName;
		QString		m_fileName;
		QStringList	m_subDirectories;
		QFileInfo	m_fileInfo;
		bool		m_additional = false;
	};

	enum option_t {
		SHOW_EXTENSIONS = 0,
		SELECTABLE_DIRECTORIES = 1,
		MULTI_SELECTION = 2
	};

	explicit FileTreeSelector(QWidget * parent = nullptr);

	/*! Stores the root directory; rebuilds the tree when update is true. */
	void setDirectory(const QString & directory, bool update);
	/*! Switches an option on or off; the selection mode changes at once, the others at the
		next rebuild. */
	void setOption(option_t option, bool on);
	/*! Adds an entry that need not exist, below the directory names, and rebuilds. */
	void addAdditionalFile(const QString & fileName, const QStringList & subDirectories);
	void clearAdditionalFiles();
	QList<FileEntry> fileEntries() const { return m_fileEntries; }

	/*! Extensions shown (without dot; "*" or "*.*" for all) and complete file names shown. */
	void setFilters(const QStringList & extensionFilters, const QStringList & fileNameFilters);

	QTreeWidget * treeWidget() const { return m_treeWidget; }

public slots:
	/*! Rebuilds the tree from the disk and the additional entries. */
	void update();

signals:
	void selectionChanged(const QStringList & files);

private slots:
	void onSelectionChanged();

private:
	/*! Appends the absolute paths of the files taken below the directory, depth first. */
	void scan(const QString & directory, QStringList & files) const;
	/*! True when the filters take the file. */
	bool accepted(const QFileInfo & info) const;

	QTreeWidget *		m_treeWidget;
	QString				m_directory;
	QStringList			m_extensionFilters;
	QStringList			m_fileNameFilters;
	QStringList			m_directoryParts;
	QList<FileEntry>	m_fileEntries;
	QList<FileEntry>	m_additionalFiles;
	QStringList			m_selectedFiles;
	QSet<int>			m_options;
};

} // namespace Panelo

#endif // Panelo_FileTreeSelectorH
