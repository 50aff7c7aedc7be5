' String building at the top level with & and the string library: Len, InStr, Mid, Left, UCase.
Dim n, i, s, count, pos
n = CLng(InputBox("n"))
s = ""
count = 0
For i = 1 To n
  s = s & "w" & (i Mod 97) & ","
  If Len(s) > 200 Then
    pos = InStr(s, "w42,")
    If pos > 0 Then
      count = count + pos
    End If
    s = Mid(s, 101)
  End If
Next
MsgBox count & " " & Len(s) & " " & UCase(Left(s, 10))
