#ifndef KorRemoteSolverResultDownloadDialogH
#define KorRemoteSolverResultDownloadDialogH

#include <functional>

#include <QDialog>

namespace Ui {
	class KorRemoteSolverResultDownloadDialog;
}

/*! Installs the result archive of a remote job: either its results replace the output
	directory of the open project (after checks that they belong to this project), or the
	archive is moved into a chosen directory and, on request, unpacked there. */
class KorRemoteSolverResultDownloadDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorRemoteSolverResultDownloadDialog(QWidget * parent = nullptr);
	~KorRemoteSolverResultDownloadDialog() override;

	/*! Asks where the results go and installs them; every outcome is reported to the user. An
		archive in the private temporary directory is removed afterwards (after Cancel too),
		unless it went to a directory the user chose. */
	void processDownloadedFile(const QString & archivePath);
	/*! Sets the longest run of the 7z program, in ms (0: its default). */
	void setExtractionTimeLimit(int ms) { m_extractionTimeLimit = ms; }

public slots:
	void accept() override;

protected:
	/*! Moves the extracted results directory to the target, which must not exist (renaming; on
		another file system copying into a hidden folder beside the target and renaming that copy
		in, after removing what a crash left of an earlier copy there); false otherwise (a copy
		begun is removed again), the system's reason then in m_moveError. */
	virtual bool moveResultsDirectory(const QString & source, const QString & target);
	/*! Moves an unpacked entry (a file or a whole folder) to target, which must not exist, within
		one file system; false otherwise, error then holds the system's reason. */
	virtual bool moveEntry(const QString & source, const QString & target, QString & error);

private slots:
	void on_radioButtonSelectDir_toggled(bool checked);

private:
	/*! Replaces the project's output root by the results in the archive; refused, touching
		nothing, while a running solver holds the root or a folder of it (asked before the archive
		is unpacked; from just before the root is set aside until the new one is in place the
		download holds the run locks of the root and its folders, so that no run starts there). */
	void extractIntoProjectDirectory(const QString & archivePath, const QString & projectFile);
	/*! Moves the archive into the directory of the field (a path that does not exist is the
		folder to make) and unpacks it there unless kept: the
		entries go in all or none (those moved in before a failing one are taken back). Everything
		goes into the folder the field leads to when it is made; should the field lead elsewhere
		before the entries are in (a link changed, another folder put in its place), they are
		taken back and the download is refused, naming where the archive is. Refused
		while the directory lies in the output root of a running solver (asked before the archive
		is moved and again before the entries are); until the end the download holds the run locks
		of the directory and of the output roots it lies in, so that no run starts there. What a
		crash left of an earlier download there goes first. */
	void storeInCustomDirectory(const QString & archivePath);
	/*! Shows the failure in a box titled "Download error" and logs it; when the archive goes once
		the installation ends, the box says so. */
	void reportError(const QString & text);
	/*! Unpacks the archive into the directory; false (reported, failedText when 7z failed) otherwise.
		The messages name the archive as shownArchive (when given); a text that changed gives (the
		folder moved meanwhile, say) is reported instead of the extraction's failure. */
	bool extract(const QString & archivePath, const QString & targetDir, const QString & failedText,
		const QString & shownArchive = QString(), const std::function<QString()> & changed = std::function<QString()>());

	Ui::KorRemoteSolverResultDownloadDialog *	m_ui;
	int											m_extractionTimeLimit = 0;
	/*! The archive is removed from the private temporary directory when the installation ends
		(the box of a failure says so): on the project road always, on the custom road until it is
		moved into the chosen folder. */
	bool										m_archiveGoes = false;
	/*! The field's value at the start (the project folder and the archive's name): it means that folder. */
	QString										m_initialField;
protected:
	/*! Why the last moveResultsDirectory failed, when known. */
	QString										m_moveError;
};

#endif // KorRemoteSolverResultDownloadDialogH
