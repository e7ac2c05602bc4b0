#include <KORVINA/FileNameCheck.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

namespace {

/*! The endings an output's name may carry in place of its result file's ending. */
const char * const RESULT_FILE_ENDINGS[] = { ".k6o", ".k6b", ".out" };

/*! The name with control characters and NUL shown as "?", for messages. */
std::string shownName(const std::string & name) {
	std::string shown;
	for (char c : name) {
		unsigned char u = static_cast<unsigned char>(c);
		shown += (u < 0x20 || u == 0x7f) ? '?' : c;
	}
	return shown;
}

/*! The name without the blanks, tabs and carriage returns at its end: a path ends there. */
void removeTrailingBlanks(std::string & name) {
	while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
		name.pop_back();
}

/*! The name of the result file without its ending (see resultFileName()). */
std::string resultFileStem(const std::string & outputName) {
	std::string stem = outputName;
	removeTrailingBlanks(stem);
	const std::size_t dot = stem.rfind('.');
	if (dot != std::string::npos) {
		for (const char * ending : RESULT_FILE_ENDINGS) {
			if (stem.compare(dot, std::string::npos, ending) == 0) {
				stem.erase(dot);
				removeTrailingBlanks(stem);
				break;
			}
		}
	}
	return stem;
}

} // namespace


bool isSafeFileName(const std::string & name, std::string * reason) {
	std::string why;
	for (char c : name) {
		unsigned char u = static_cast<unsigned char>(c);
		if (u == 0) {
			why = "the name contains a NUL character";
			break;
		}
		if (u < 0x20 || u == 0x7f) {
			why = "the name contains a control character";
			break;
		}
		if (c == '/' || c == '\\') {
			why = "the name contains a path separator";
			break;
		}
	}
	if (why.empty() && name.find("..") != std::string::npos)
		why = "the name contains '..'";
	// "." is the directory itself
	if (why.empty() && name == ".")
		why = "the name is '.'";
	// a longer name leaves no room for the ending and the mark of the temporary file
	if (why.empty() && name.size() > MAX_FILE_NAME_BYTES)
		why = ZEK::MessageFormatter("the name is longer than %1 bytes").arg(MAX_FILE_NAME_BYTES).str();
	if (why.empty())
		return true;
	if (reason != nullptr)
		*reason = why;
	return false;
}


void checkSafeFileName(const std::string & name, const std::string & what, const char * location) {
	std::string reason;
	if (!isSafeFileName(name, &reason)) {
		// control characters and NUL are not shown in the message
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid name '%1' of %2: %3, which is not allowed in a name "
												   "that is used as file name.").arg(shownName(name)).arg(what).arg(reason),
							 location);
	}
}


std::string resultFileName(const std::string & outputName, bool binary) {
	return resultFileStem(outputName) + (binary ? ".k6b" : ".k6o");
}


bool isSafeOutputFileName(const std::string & name, std::string * reason) {
	if (!isSafeFileName(name, reason))
		return false;
	std::string why;
	std::string rest = name;
	removeTrailingBlanks(rest);
	if (rest.empty())
		why = "the name is empty";
	else if (resultFileStem(name).empty())
		why = "nothing but the ending of a result file is left of the name";
	if (why.empty())
		return true;
	if (reason != nullptr)
		*reason = why;
	return false;
}


std::string resultFileClash(const std::vector<std::string> & outputNames, bool binary) {
	for (std::size_t i = 0; i < outputNames.size(); ++i) {
		const std::string file = resultFileName(outputNames[i], binary);
		for (std::size_t j = i + 1; j < outputNames.size(); ++j) {
			if (resultFileName(outputNames[j], binary) != file)
				continue;
			return ZEK::MessageFormatter("Output files '%1' and '%2' would both be written to 'results/%3': the one "
										 "written last would replace the other. Give one of them another name.")
					.arg(shownName(outputNames[i])).arg(shownName(outputNames[j])).arg(shownName(file)).str();
		}
	}
	return std::string();
}


std::string generatedClimateFileClash(const std::vector<std::pair<std::string, std::string> > & interfaceFiles) {
	for (std::size_t i = 0; i < interfaceFiles.size(); ++i) {
		for (std::size_t j = i + 1; j < interfaceFiles.size(); ++j) {
			if (interfaceFiles[j].second != interfaceFiles[i].second)
				continue;
			return ZEK::MessageFormatter("Interfaces '%1' and '%2' would both write the generated climate file '%3': "
										 "the one written last would replace the other. Give one of them another name.")
					.arg(shownName(interfaceFiles[i].first)).arg(shownName(interfaceFiles[j].first))
					.arg(shownName(interfaceFiles[i].second)).str();
		}
	}
	return std::string();
}

} // namespace KORVINA
