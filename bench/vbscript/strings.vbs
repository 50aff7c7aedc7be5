' String building with & and the string library: Len, InStr, Mid, Left, UCase.
Function Run(n)
  Dim i, s, count, pos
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
  Run = count & " " & Len(s) & " " & UCase(Left(s, 10))
End Function
