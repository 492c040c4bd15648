#pragma once

#include <QString>

#include <functional>

// Helpers the EtherCAT dialogs share.

// Every character is an ASCII digit; the empty text counts as digits only.
bool isDigitsOnly(const QString &text);
// A name that can only be a file inside its folder: not empty, no separator,
// not "." or "..". Project and ESI names are checked with it before they
// become paths.
bool isPlainFileName(const QString &name);
// A file or folder exists at the path.
bool fileExists(const QString &path);
// The open project's EtherCAT settings file: <network folder>/ini/<project name>.ini;
// empty when no project is open or its name cannot be a file name.
QString projectEtherCatIniPath();

namespace ecatproject {
// Where the EtherCAT dialogs learn the open project's name (the shell installs
// a source that returns project::name(), empty while no project is open).
void setNameSource(std::function<QString()> source);
// Where the EtherCAT dialogs learn the folder that holds the open project's network
// (a folder of that open project alone: another instance, or another project of the
// same name, never shares it). Without a source, the data root.
void setFolderSource(std::function<QString()> source);
// The open project's name; empty when there is none or when it is not a plain
// file name (it must never lead out of the ini or project folder).
QString name();
// The network file of project name kept under folder, without extension
// (<folder>/project/<name>), and its settings file (<folder>/ini/<name>.ini): every
// reader and writer of the two takes its path from here. Empty for an empty folder
// or a name that is not a plain file name.
QString networkBase(const QString &folder, const QString &name);
QString settingsPath(const QString &folder, const QString &name);
// The project's own copy of the device description file under folder
// (<folder>/xml/<file>): the descriptions the project holds are staged there, apart
// from the library that every instance shares. Empty for an empty folder or a file name
// that is not plain.
QString descriptionPath(const QString &folder, const QString &file);
// descriptionPath of the open project; without a folder source, the library's file.
QString descriptionPath(const QString &file);
// The motion-axis table of the network under folder (<folder>/ini/axisCfig.ini): the
// axis parameter dialog reads it back and "Sure" writes it, in the project's own network
// folder, and the project's file carries it. Empty for an empty folder.
QString axisTablePath(const QString &folder);
// axisTablePath of the open project; without a folder source, the data root's.
QString axisTablePath();
// networkBase of the open project, without extension; empty without a project.
QString appProjectPath();
// Removes the open project's saved network file at the user's word (an emptied network
// closed with Yes): the project's save then writes the project without it. A network
// file gone any other way was not removed by the user, and the save asks first.
bool removeNetwork(const QString &path);
bool removedByUser(const QString &path);
// The file the network is written to for a download to the controller, in the open
// project's network folder (another instance's download never takes its place between
// the writing and the sending); empty without a project.
QString downloadFilePath();
} // namespace ecatproject
