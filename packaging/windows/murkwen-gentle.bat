@echo off
rem Murkwen's gentle mode: the same show without the fast flashing.
rem The demo reads its media below the working folder: this file's own.
cd /d "%~dp0"
set MURKWEN_GENTLE=1
start "" /wait murkwen.exe
exit /b %errorlevel%
