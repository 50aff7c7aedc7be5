' Arrays at the top level: a module-level array filled while it grows by ReDim Preserve
' (doubling its size), then summed in For loops.
Dim n, values(), i, pass, total
n = CLng(InputBox("n"))
ReDim values(0)
For i = 0 To n - 1
  If i > UBound(values) Then
    ReDim Preserve values(UBound(values) * 2 + 1)
  End If
  values(i) = (i * 7) Mod 1000
Next
total = 0
For pass = 1 To 5
  For i = 0 To n - 1
    total = (total + values(i) * pass) Mod 1000003
  Next
Next
MsgBox total & " " & UBound(values)
